#pragma once

#include "engine/scene/component.h"

namespace kits {

/// Circles a follow target at a distance and height, looking at it; on a camera's object.
/// Degrees per second of scaled time.
class OrbitCamera : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;
    float distance = 9.0f;
    float height = 3.5f;
    float orbitSpeed = 30.0f;
    float yaw = 0.0f;  ///< degrees round the target, 0 = behind it along −Z

    void setTarget(engine::GameObject* follow) { target = follow; }

  protected:
    void lateUpdate() override;
};

}  // namespace kits
