#pragma once

#include <optional>

#include "engine/scene/world.h"

namespace game {

/// The numbers of the last level the level controller set up, kept for the rest of the run so
/// that a reward earned after that scene is gone (on the level selection, in the garage) still
/// knows which level it skips, without reaching into a controller that no longer exists.
struct LevelRecord : engine::WorldSystem {
    /// The level number of analytics, 1 to 10; absent until a level scene has loaded.
    std::optional<int> levelID;
    /// The story level the controller read when its scene loaded; absent until then.
    std::optional<int> storylevel;

    /// The record of `world`, created on first use.
    static LevelRecord& of(engine::World& world);
};

}  // namespace game
