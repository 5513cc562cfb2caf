#pragma once

#include <vector>

#include "engine/physics/layers.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/timed_sequence.h"

namespace engine {
class GameObject;
}

namespace game {

/// The fixed camera viewpoints a player car carries (children of the car), in switching order.
class camswitch : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> cameraSwitchView;
};

/// The level's follow camera, on the main camera's rig (`MainCam`): behind and above the car at
/// a fixed downward tilt, turning after it with a critically damped heading, pulled in front of
/// anything on `lineOfSightMask` that would hide the car. `Switch` k ≥ 1 instead puts the camera
/// on the car's k-th viewpoint (its camswitch). The level switches the component on and off when
/// other cameras take the view (the win's circling camera).
class VehicleCamera : public engine::Component {
  public:
    /// The followed car; the run's car when the scene loads (set again by the level controller).
    engine::Ref<engine::GameObject> target;
    float smooth = 0.3f;    ///< seconds the heading takes to catch up with the car's
    float distance = 8.0f;  ///< metres behind the look point along the line of sight
    float height = 1.6f;    ///< metres of the look point above the car's origin
    float Angle = 14.0f;    ///< degrees of downward tilt
    engine::layers::Mask lineOfSightMask = 0;  ///< what blocks the view; nothing by default
    int Switch = 0;  ///< 0 follows; k ≥ 1 sits on the car's k-th viewpoint

    /// The next viewpoint of the car, then back to following after the last.
    void CamSwitch();
    /// Holds the camera still for a moment (0.01 s of game time): the component is off, then
    /// on again where it was, with its viewpoint and its turn as they were.
    void CameraBugFix();
    /// Jumps to the resting pose behind the car, heading and all, as after a cut.
    void snap();
    /// The distance the camera keeps from the look point now (less than `distance` when
    /// pulled in).
    float currentDistance() const { return m_currentDistance; }

  protected:
    void start() override;
    void onEnable() override { snap(); }
    /// The camera key (C, the gamepad's Y) switches viewpoints as the on-screen button does.
    void update() override;
    void lateUpdate() override;

  private:
    engine::TimedSequence CameraBug();
    void follow(float dt);
    void sitOnViewpoint(float dt);
    int viewpointCount() const;

    float yVelocity = 0.0f;
    float m_currentDistance = 0.0f;
};

/// Where a damped heading goes this frame: towards `target` degrees the shorter way round, in
/// about `smoothTime` seconds, critically damped; `velocity` is its running rate (degrees per
/// second), kept between calls.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace game
