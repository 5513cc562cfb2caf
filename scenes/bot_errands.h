#pragma once

#include "kits/vehicle/autopilot.h"

namespace scenes {

/// What the level scene tells the driver bot: keep out of the zones that end a run (the works
/// pits, the water), and while the tank is low drive to the nearest refuelling stop and take
/// the fuel it offers, as a player does.
kits::AutopilotErrands levelErrands();

}  // namespace scenes
