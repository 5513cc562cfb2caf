#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/scene/component.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace engine {
class World;
}

namespace kits {

class NearbyRays;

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
/// same object. Forces in newtons, power in watts, speeds in metres per second, lengths in
/// metres, angles in degrees, times in seconds.
///
/// It drives like a small city car: the rear wheels pull with `engineForce` from a standstill,
/// less once `enginePower` runs out, and nothing past `topSpeed`; off the throttle, engine
/// braking, rolling resistance and air drag slow it; the brakes stop it from 50 km/h in about
/// 14 m; the handbrake locks the rear wheels. A car lying on its side or roof rights itself
/// after `rightingDelay` nearly still, or at once through `rightItself`; the driver's reset
/// sets a nearly still car back in a lane of the scene's RoadNetwork (`setBackInLane`).
class Car : public engine::Component {
  public:
    float engineForce = 3600.0f;   ///< pull of the driven wheels from a standstill
    float enginePower = 45000.0f;  ///< at the wheels: the pull falls off above about 45 km/h
    float topSpeed = 30.0f;        ///< about 108 km/h
    float reverseTopSpeed = 7.0f;
    float brakeForce = 8000.0f;        ///< all four wheels at full pedal, 60 % of it in front
    float engineBraking = 800.0f;      ///< off the throttle, in gear
    float rollingResistance = 0.015f;  ///< share of the car's weight
    float dragArea = 0.7f;             ///< drag coefficient times frontal area, square metres
    float maxSteerDegrees = 38.0f;     ///< at a standstill; narrows to a third at top speed
    float grip = 1.2f;                 ///< tyre friction sideways (dry asphalt is about 1)
    /// How much of the tyres' sideways pull leans the body (1: all of it, as on a real car).
    /// Well below 1 it acts as stiff anti-roll bars, so a full-lock turn cannot lift a wheel.
    float rollInfluence = 0.2f;
    float wheelRadius = 0.38f;
    float suspensionRest = 0.3f;
    float trackHalfWidth = 0.82f;
    float axleOffset = 1.3f;     ///< front and rear axles, ahead of and behind the centre
    float wheelHeight = 0.58f;   ///< where the suspension is fixed, above the object origin
    float rightingDelay = 3.0f;  ///< nearly still on its side or roof for this long
    /// A kerb (a step of 5 to 30 cm) met at less than this angle turns a tyre back along it,
    /// as a real kerb does, rather than letting it climb; met more squarely it is climbed,
    /// at some cost in speed.
    float kerbTurnsBackBelow = 25.0f;

    CarInput input;
    ControlSource source = ControlSource::Keyboard;

    /// Forward speed (negative when reversing).
    float speed() const;
    /// Wheels touching the ground.
    int wheelsOnGround() const;
    /// Steering angle of the front wheels now, in degrees.
    float steeringDegrees() const { return m_steer; }
    /// The steer (0 … 1 of the lock there is now) that turns the car at `degreesPerSecond`
    /// at its speed, as far as its wheels turn: 1 at a standstill.
    float steerForTurnRate(float degreesPerSecond) const;
    /// Tilted less than 60 degrees from upright.
    bool isUpright() const;

    /// Sets the car back on its wheels where it is, facing the way it faced, stopped, just
    /// above the ground under it (the player's reset key; also what a car on its roof does by
    /// itself after a while).
    void rightItself();
    /// Sets the car down in the lane nearest to it, facing along the lane the way it faced or
    /// nearly, stopped, on the first stretch of the lane within `kLaneSearch` metres where it
    /// touches nothing and stands in no zone (a trigger). Where the scene has no RoadNetwork,
    /// or no stretch is free, it rights itself where it is instead. What frees a car wedged
    /// against a wall or caught on a corner.
    void setBackInLane();
    static constexpr float kLaneSearch = 60.0f;
    /// The driver's reset key: sets the car back in its lane (setBackInLane) only while it
    /// moves slower than a walk, so that it is no brake and no jump ahead, and is not held in
    /// place; true when it did.
    bool resetIfStill();

    Car();
    ~Car() override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void build();
    void applyControls(float dt);
    void rightWhenOverturned(float dt);
    /// What each tyre rolling into a kerb's face does to the car: turned back, or slowed as it
    /// climbs.
    void meetKerbs(float dt);
    /// Whether something solid holds the car's nose from ahead.
    bool noseAgainstSomething() const;
    /// Lets a car pushing its nose against a wall, steering away, slide it along the wall.
    void slideNoseOffWall();
    /// The share of `maxSteerDegrees` the wheels turn at speed `v`: a third at top speed.
    float steerNarrowing(float v) const;
    /// Stands the car still at `at` (its origin, on the ground) facing `heading` radians about
    /// +Y from +Z.
    void setDown(glm::vec3 at, float heading);
    /// Whether the car's body, stood at `at` facing `heading`, would touch nothing solid and
    /// no trigger.
    bool fitsAt(glm::vec3 at, float heading) const;
    /// The height of the ground under `at`, seen from `above` metres over it past the car
    /// itself; `fallback` when there is none.
    float groundUnder(glm::vec3 at, float fallback, float above) const;

    std::unique_ptr<NearbyRays> m_nearbyRays;  // shared by the three below
    std::unique_ptr<btVehicleRaycaster> m_raycaster;
    std::unique_ptr<btVehicleRaycaster> m_faceRays;    // sideways, to a kerb's face
    std::unique_ptr<btVehicleRaycaster> m_groundRays;  // down, exactly
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    float m_steer = 0.0f;
    float m_overturnedSeconds = 0.0f;
    bool m_atKerb[4] = {};   // a tyre already slowed by the kerb it is climbing
    bool m_sliding = false;  // the nose sliding along a wall it is held against
};

/// The player's car: a Car on an object tagged "Player" or "CAR" (after its pick-up), else the
/// first Car of the loaded scenes; nullptr when there is none.
Car* findPlayerCar(const engine::World& world);

}  // namespace kits
