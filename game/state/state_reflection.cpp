#include "game/state/state_reflection.h"

#include <string>

#include "engine/scene/reflection.h"
#include "game/state/cl_progress.h"
#include "game/state/save_keys.h"

namespace game {

void registerStateOperations(engine::Reflection& r) {
    // A tool gives the level index; the key is "Level", the only one the game records under.
    r.operationTakingInt<CLProgress>("updateLevel", [](CLProgress& p, int currentLevel) {
        p.updateLevel(std::string(keys::kLevel), currentLevel);
    });
    r.operationTakingInt<CLProgress>("getUpdatedLevel", [](CLProgress& p, int currentLevel) {
        static_cast<void>(p.getUpdatedLevel(std::string(keys::kLevel), currentLevel));
    });
    r.operation(ENGINE_OP(CLProgress, ResetData));
}

}  // namespace game
