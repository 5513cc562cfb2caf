#pragma once

#include "game/state/saved_state.h"

namespace game {

/// What the game does with its save as it opens it at start: a saved "Level" or "SavedQuest"
/// outside the levels 0 to 9 is brought back inside them and the repair logged. Older builds
/// saved 10 after the last level, and a level scene asked for level 10 sets up nothing: no car,
/// no popup, no way on. Above the last level means the last level; below the first (a damaged
/// or hand-edited save) the first, so that the chosen level is never one shown locked. Both
/// keys are repaired in one change; absent keys stay absent.
void repairSavedProgress(SavedState& saved);

}  // namespace game
