#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class GameObject;
class Input;
}  // namespace engine

namespace kits {

class DriveInputs;

/// The ways of driving a car from a phone's screen. Every one keeps the pedals on screen; they
/// differ in how the car is steered.
enum class TouchScheme {
    Buttons = 0,        ///< a left and a right button
    Tilt = 1,           ///< tilting the device (the arrow keys where there is no accelerometer)
    SteeringWheel = 2,  ///< an on-screen wheel dragged sideways
};

/// The on-screen pedals and steering, on the object of the driving controls' canvas. Each frame
/// it reads every finger (and the held mouse) from engine::Input and writes what they hold into
/// DriveInputs::screen, which the car's seat (CarControls) adds to the keys. So the controls obey
/// the same switch as the keys: the seat. With the canvas disabled (the level's driving switch
/// off) it holds nothing, so a finger resting on a hidden pedal does not drive once they return.
class TouchDriveControls : public engine::Component {
  public:
    engine::Ref<engine::GameObject> throttlePedal;
    engine::Ref<engine::GameObject> brakePedal;  ///< brakes, then reverses, as Down does
    engine::Ref<engine::GameObject> leftButton;
    engine::Ref<engine::GameObject> rightButton;
    engine::Ref<engine::GameObject> steeringWheel;
    /// Slides across the wheel with the steering, so the player sees how far it is turned.
    engine::Ref<engine::GameObject> wheelKnob;
    /// How far a finger on the wheel moves sideways, as a share of the wheel's half width, to
    /// reach full lock.
    float wheelTravel = 1.0f;

    /// The on-screen Reset button's press: the same as the Reset key (R), which the car's seat
    /// acts on next frame.
    void resetCar();

    /// Shows the steering of `scheme` and hides the others'.
    void setScheme(TouchScheme scheme);
    TouchScheme scheme() const { return m_scheme; }

  protected:
    void awake() override;
    void update() override;
    void onDisable() override;

  private:
    bool touched(const engine::GameObject* control) const;
    float wheelSteer();
    void release();
    void showWheelAt(float steer);

    TouchScheme m_scheme = TouchScheme::Buttons;
    std::optional<long long> m_wheelFinger;  // the finger that took hold of the wheel
    engine::Input* m_input = nullptr;        // a system of the world, which outlives this
    DriveInputs* m_drive = nullptr;          // likewise
};

}  // namespace kits
