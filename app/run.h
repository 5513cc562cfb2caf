#pragma once

#include <functional>

#include "engine/scene/world.h"

namespace curbside {

/// Adds the scenes a build of the game knows to the world.
using SceneRegistration = std::function<void(engine::World&)>;

/// The whole program: parses the command line, builds the engine and runs the game, windowed or
/// headless. Returns the exit status.
int runCurbside(int argc, char** argv, const SceneRegistration& registerScenes);

}  // namespace curbside
