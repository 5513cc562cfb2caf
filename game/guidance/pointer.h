#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace game {

/// A marker that bobs between two local positions, turning back every half second and easing
/// towards the position it is heading for.
class Pointer : public engine::Component {
  public:
    glm::vec3 initPosition{0.0f};
    glm::vec3 finalPosition{0.0f};
    glm::vec3 temp{0.0f};  ///< where it is heading now
    bool isUp = false;

    void ResetPosition();

  protected:
    void start() override;
    void update() override;
};

}  // namespace game
