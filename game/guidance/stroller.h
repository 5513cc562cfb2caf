#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// A passer-by: walks its round of goals on the walkable ground with its NavAgent, one after
/// another and round again, swinging its arms and legs while it moves.
class Stroller : public engine::Component {
  public:
    std::vector<glm::vec3> goals;
    size_t next = 0;  ///< the goal it is walking to
    /// Limbs that swing as it walks, each about its shoulder or hip.
    engine::Ref<engine::GameObject> leftArm, rightArm, leftLeg, rightLeg;
    float swingDegrees = 28.0f;

    /// The goal it is walking to now.
    glm::vec3 currentGoal() const { return goals.empty() ? glm::vec3{0.0f} : goals[next]; }

  protected:
    void start() override;
    void update() override;

  private:
    void headFor(size_t goal);
    void swing(float degrees);

    engine::Ref<engine::NavAgent> m_agent;
    float m_stride = 0.0f;  // metres walked, for the swing's phase
};

}  // namespace game
