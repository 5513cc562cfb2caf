#pragma once

#include <optional>

#include "engine/scene/world.h"

namespace game {

/// The last level run the level controller set up, kept for the rest of the app's run so that a
/// reward earned after that scene is gone (on the level selection, in the garage) still knows
/// which level it skips, without reaching into a controller that no longer exists. It holds one
/// run of one mode: a story run leaves no level-mode level behind to be named later.
class LevelRecord : public engine::WorldSystem {
  public:
    /// Records the run a level scene has just set up: saved "StoryMode" as it read it, the
    /// level number of analytics (1 to 10, level mode) and the story level (story mode).
    void record(int storyMode, int levelID, int storylevel);
    /// The level number of the last run, when that run was a level-mode run.
    std::optional<int> levelID() const;
    /// The story level of the last run, when that run was a story run.
    std::optional<int> storylevel() const;

    /// The record of `world`, created on first use.
    static LevelRecord& of(engine::World& world);

  private:
    struct Run {
        bool story = false;
        int number = 0;  ///< the level number or the story level, by `story`
    };
    std::optional<Run> m_last;
};

}  // namespace game
