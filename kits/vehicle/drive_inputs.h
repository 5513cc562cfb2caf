#pragma once

#include "engine/scene/world.h"

namespace kits {

/// Pedals and wheel as something other than the keys holds them: throttle and steer −1 … 1
/// (positive steers right), brake 0 … 1.
struct HeldDrive {
    float throttle = 0.0f;
    float steer = 0.0f;
    float brake = 0.0f;
    /// The steer is on or off (steering buttons) rather than how far a wheel or stick is
    /// turned, so the car eases it in as it does the keys.
    bool steerStepped = false;
};

/// The driving a world's cars read besides the keys and the gamepad (engine::Input): what a tool
/// holds and what the controls on screen hold. A car's seat (CarControls) adds both to the keys,
/// so each reaches a car the same way, and obeys the seat's switch.
class DriveInputs : public engine::WorldSystem {
  public:
    /// Held by a tool until it changes them (the automation driver's `drive`).
    HeldDrive held;
    /// What the driving controls on screen hold this frame (written by them, zero while they
    /// are hidden).
    HeldDrive screen;

    /// The world's driving inputs, added the first time anything drives or asks.
    static DriveInputs& of(engine::World& world);
};

}  // namespace kits
