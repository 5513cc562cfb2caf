#pragma once

#include "engine/scene/world.h"

namespace scenes {

/// Registers every scene of the game and sets the first one.
void registerGameScenes(engine::World& world);

}  // namespace scenes
