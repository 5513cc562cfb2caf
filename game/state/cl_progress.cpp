#include "game/state/cl_progress.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {

bool CLProgress::record(const std::string& key, int currentLevel) {
    SavedState saved = SavedState::of(world());
    // The chosen level and the unlock reach the save together: a process killed in between
    // would leave the level selection pointing at a level it shows locked.
    auto together = saved.batch();
    saved.setInt(key, saturatingAdd(currentLevel, 1));
    const std::int32_t reached = saved.getInt(key);
    if (saved.getInt(keys::kSavedQuest) >= reached) return false;
    saved.setInt(keys::kSavedQuest, reached);
    return true;
}

void CLProgress::updateLevel(const std::string& key, int currentLevel) {
    if (record(key, currentLevel)) {
        engine::log().info("progress",
                           "Proceed to level : " + std::to_string(saturatingAdd(currentLevel, 1)));
    }
}

int CLProgress::getUpdatedLevel(const std::string& key, int currentLevel) {
    record(key, currentLevel);
    return SavedState::of(world()).getInt(key);
}

void CLProgress::ResetData() {
    SavedState::of(world()).setInt(keys::kSavedQuest, 0);
}

}  // namespace game
