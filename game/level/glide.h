#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/scene/component.h"

namespace game {

/// A short scripted move for a cutscene: each time its object is shown, it goes from `from` to
/// `to` (world positions) over `seconds` of game time, easing in and out, and faces `lookAt`
/// when one is set, else the way it moves. A camera's slow flight past a scene, a prop car's
/// few metres down the street.
class Glide : public engine::Component {
  public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float seconds = 4.0f;
    std::optional<glm::vec3> lookAt;

  protected:
    void onEnable() override;
    void update() override;

  private:
    void place(float progress);

    float m_elapsed = 0.0f;
};

}  // namespace game
