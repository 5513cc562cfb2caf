#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace game {

/// A short burst of confetti. The pieces are the object's children: `play` throws them up and
/// out from a point, they flutter down and are gone after `lifetime` seconds of game time.
/// Between bursts nothing of it shows, active or not.
class ConfettiBurst : public engine::Component {
  public:
    float speed = 11.0f;    ///< metres a second at launch
    float gravity = 5.0f;   ///< metres a second squared
    float airDrag = 2.2f;   ///< per second: paper slows quickly and floats down
    float lifetime = 2.6f;  ///< seconds from the launch until every piece is gone

    /// Moves the burst to `at` (world) and launches every piece from there.
    void play(glm::vec3 at);
    bool playing() const { return m_playing; }

  protected:
    void awake() override;
    void update() override;

  private:
    void hidePieces();

    std::vector<glm::vec3> m_velocity;  // by child, metres a second
    float m_age = 0.0f;
    bool m_playing = false;
};

}  // namespace game
