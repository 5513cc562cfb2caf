#pragma once

#include <optional>

#include "engine/app/input.h"
#include "engine/scene/component.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/drive_inputs.h"

namespace kits {

/// The driver's seat of the Car on the same object. Each frame it turns what engine::Input holds
/// into the car's inputs: Up/Down and Left/Right (the platform maps W-S-A-D onto them), Space
/// for the handbrake, the gamepad's stick and triggers, and the pedals a tool or the controls on
/// screen hold (DriveInputs); while enabled it claims the keys (engine::Input::claimKeys), so
/// the arrows steer rather than move the interface's focus; pressing Reset sets a car that is
/// nearly still back in its lane (Car::resetIfStill). A program that drives in the player's place
/// (the DriverBot) takes the seat rather than writing the car's inputs, so that it obeys the same
/// switch. Switched off (disabled), the seat drives nothing, whoever is in it: the car has no
/// throttle, steering or brake from anyone and rolls to a stop. A level switches it off while its
/// driving controls are hidden.
///
/// Steering that is on or off (the Left and Right keys, the steering buttons on screen) is eased
/// in as a hand turns a wheel: held, it turns in over `steerRampSeconds`; let go, it comes back
/// to the centre over `steerReturnSeconds`; and it asks for no more than `keyTurnRate` of turn,
/// nor more than `keyCornering` of sideways pull, so that the faster the car goes the less
/// lock a held key gives and a second too long at a crossing is not a turn onto the far
/// pavement. The stick, the tilt, the on-screen wheel and a tool's held steer reach the car as
/// they are.
class CarControls : public engine::Component {
  public:
    float steerRampSeconds = 0.6f;
    float steerReturnSeconds = 0.3f;
    float keyTurnRate = 55.0f;  ///< degrees per second
    float keyCornering = 4.5f;  ///< metres per second squared

    /// Drives with `input` instead of the player's hands, from this frame's update until
    /// changed or handed back.
    void takeWheel(const CarInput& input) { m_pilot = input; }
    /// Gives the seat back to the player's hands.
    void handBack() { m_pilot.reset(); }
    bool piloted() const { return m_pilot.has_value(); }

  protected:
    void awake() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

  private:
    /// The car on the same object, found when the seat wakes (or later, if added after it).
    Car* car();
    /// This frame's share of the lock from on-or-off steering `stepped` (−1, 0 or 1, or their
    /// sum with a button's).
    float easeSteps(const Car& car, float stepped);

    /// How far the on-or-off steering is turned in now, −1 … 1.
    float m_stepSteer = 0.0f;
    std::optional<CarInput> m_pilot;
    engine::Ref<Car> m_car;
    engine::Input* m_input = nullptr;  // a system of the world, which outlives the seat
    DriveInputs* m_drive = nullptr;    // likewise
};

}  // namespace kits
