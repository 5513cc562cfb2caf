/*
 * Keeps the last run as one number with a mode flag, so a getter answers only for its own mode.
 */
#include "game/state/level_record.h"

#include "game/state/save_keys.h"

namespace game {

void LevelRecord::record(int storyMode, int levelID, int storylevel) {
    const bool story = keys::isStoryMode(storyMode);
    // Story mode 1, level 3 and story level 2 store {true, 2}: storylevel() gives 2 and levelID()
    // is empty.
    m_last = Run{story, story ? storylevel : levelID};
}

std::optional<int> LevelRecord::levelID() const {
    if (!m_last || m_last->story) return std::nullopt;
    return m_last->number;
}

std::optional<int> LevelRecord::storylevel() const {
    if (!m_last || !m_last->story) return std::nullopt;
    return m_last->number;
}

LevelRecord& LevelRecord::of(engine::World& world) {
    if (auto* record = world.system<LevelRecord>()) return *record;
    return world.addSystem<LevelRecord>();
}

}  // namespace game
