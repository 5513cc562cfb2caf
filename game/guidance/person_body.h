#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// How one person looks: clothes, skin, height against a 1.75 m grown-up, and a skirt or not.
struct PersonLook {
    glm::vec4 shirt{0.85f, 0.2f, 0.2f, 1};
    glm::vec4 legs{0.15f, 0.18f, 0.3f, 1};
    glm::vec4 skin{0.96f, 0.8f, 0.66f, 1};
    float height = 1.0f;
    bool skirt = false;
};

/// The pivots a person's arms and legs hang from, each at its shoulder or hip.
struct PersonLimbs {
    engine::Ref<engine::GameObject> leftArm, rightArm, leftLeg, rightLeg;
};

/// Builds a person on `root`: a body, a head, two arms and two legs hanging from pivots (and a
/// skirt when the look has one), scaled to the look's height.
PersonLimbs buildPerson(engine::GameObject& root, const PersonLook& look);

/// Swings the limbs by `degrees` about the shoulders and hips, each arm with the opposite leg as
/// people walk; 0 stands them straight.
void swingLimbs(const PersonLimbs& limbs, float degrees);

/// Swings a person's arms and legs while the NavAgent on its object walks it, or, without one,
/// while something else moves it.
class Gait : public engine::Component {
  public:
    PersonLimbs limbs;
    float swingDegrees = 28.0f;

  protected:
    void update() override;

  private:
    float m_stride = 0.0f;  // metres walked, for the swing's phase
    std::optional<glm::vec3> m_lastPosition;
};

}  // namespace game
