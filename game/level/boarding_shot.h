#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/layers.h"
#include "engine/scene/component.h"

namespace game {

/// The boarding camera on a car: each time it comes on it takes the first of its `poses`
/// (positions in the car's frame, tried in order) from which nothing on `blockers` stands
/// between it and `lookAt` (a point in the car's frame: the door), and looks there. A car that
/// stopped with a wall on one side is then filmed from the other, and the shot shows the
/// passenger reach the door rather than the wall.
class BoardingShot : public engine::Component {
  public:
    std::vector<glm::vec3> poses;
    glm::vec3 lookAt{0.0f};
    engine::layers::Mask blockers = 0;
    /// Room kept clear beyond the camera, so that it does not stand against a wall either.
    float clearance = 1.0f;

  protected:
    void onEnable() override;
};

}  // namespace game
