#pragma once

#include <string>
#include <vector>

#include "engine/scene/automation.h"
#include "kits/vehicle/autopilot.h"

namespace kits {

/// What tools reach of the vehicle kit. Probes: "Car.speed", "Car.wheelsOnGround",
/// "DriverBot.arrived", "DriverBot.driving". Commands: `drive THROTTLE STEER [BRAKE]` (held
/// pedals and wheel, through the player's car's seat), `teleport OBJ TARGET`, `move OBJ X Y Z`,
/// `constraints OBJ`, and `autopilot on|off`, whose bot heads for the first active object
/// carrying one of `goalTags`, earlier tags first, re-aimed by a before-frame hook, and runs the
/// `errands` the game gives it (keeping out of zones, refuelling).
void addVehicleAutomation(engine::Automation& automation, std::vector<std::string> goalTags,
                          AutopilotErrands errands = {});

}  // namespace kits
