#pragma once

#include "engine/app/engine.h"

namespace kits::ads {

/// Adds the two simulated ad networks and their settings to `engine`: they catch up with the
/// real clock at the start of every frame, and while either shows a full-screen ad the game's
/// frames stand still behind it.
void addAdNetworks(engine::Engine& engine);

}  // namespace kits::ads
