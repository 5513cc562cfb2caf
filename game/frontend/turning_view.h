#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace game {

/// Circles its object (a camera) slowly round a point, looking at it: the city behind the menu.
class TurningView : public engine::Component {
  public:
    glm::vec3 centre{0.0f};
    /// Degrees a second of real time, so that a paused game still shows a living city.
    float degreesPerSecond = 4.0f;

  protected:
    void update() override;
};

}  // namespace game
