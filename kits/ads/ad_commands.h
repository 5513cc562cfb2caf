#pragma once

#include "engine/scene/automation.h"

namespace kits::ads {

/// The automation driver's `ads` command on the simulated networks: what they fill, how long
/// loads take, what is on screen, and what the viewer does with a full-screen ad (after which
/// one frame runs, in which the game receives the callbacks).
void addAdCommands(engine::Automation& automation);

}  // namespace kits::ads
