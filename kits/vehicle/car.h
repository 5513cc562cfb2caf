#pragma once

#include <memory>

#include "engine/scene/component.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace engine {
class World;
}

namespace kits {

/// Where a car's driving inputs come from; the platform (or the automation driver) fills them.
enum class ControlSource { Keyboard, Gamepad, Buttons, Tilt, SteeringWheel, Automation };

/// What the driver holds, each −1 … 1: throttle (negative reverses once stopped), steer
/// (positive turns right), brake (0 … 1), and the handbrake.
struct CarInput {
    float throttle = 0.0f;
    float steer = 0.0f;
    float brake = 0.0f;
    bool handbrake = false;
};

/// A drivable car on Bullet's raycast vehicle. Needs a Rigidbody (and its colliders) on the
/// same object. Forces in newtons, speeds in metres per second, lengths in metres.
class Car : public engine::Component {
  public:
    float engineForce = 9000.0f;
    float brakeForce = 160.0f;
    float topSpeed = 28.0f;  ///< about 100 km/h
    float reverseTopSpeed = 7.0f;
    float maxSteerDegrees = 32.0f;  ///< at a standstill; narrows to a third at top speed
    float wheelRadius = 0.38f;
    float suspensionRest = 0.3f;
    float trackHalfWidth = 0.82f;
    float axleOffset = 1.3f;    ///< front and rear axles, ahead of and behind the centre
    float wheelHeight = 0.35f;  ///< where the suspension is fixed, above the object origin

    CarInput input;
    ControlSource source = ControlSource::Keyboard;

    /// Forward speed (negative when reversing).
    float speed() const;
    /// Wheels touching the ground.
    int wheelsOnGround() const;
    /// Steering angle of the front wheels now, in degrees.
    float steeringDegrees() const { return m_steer; }

    Car();
    ~Car() override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void build();
    void applyControls(float dt);
    void keepUpright(float dt);

    std::unique_ptr<btVehicleRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    float m_steer = 0.0f;
};

/// The player's car: a Car on an object tagged "Player" or "CAR" (after its pick-up), else the
/// first Car of the loaded scenes; nullptr when there is none.
Car* findPlayerCar(const engine::World& world);

}  // namespace kits
