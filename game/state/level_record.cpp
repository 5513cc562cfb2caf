#include "game/state/level_record.h"

namespace game {

LevelRecord& LevelRecord::of(engine::World& world) {
    if (auto* record = world.system<LevelRecord>()) return *record;
    return world.addSystem<LevelRecord>();
}

}  // namespace game
