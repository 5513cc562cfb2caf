#include "game/guidance/stroller.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

namespace {
// Metres from one step of the same foot to the next.
constexpr float kStrideLength = 1.4f;
}  // namespace

void Stroller::start() {
    m_agent = gameObject().getComponent<engine::NavAgent>();
    if (!goals.empty()) headFor(next % goals.size());
}

void Stroller::headFor(size_t goal) {
    next = goal;
    engine::NavAgent* agent = m_agent.get();
    if (!agent) return;
    // A goal it cannot reach is skipped, so that no walker stands about for good.
    for (size_t tries = 0; tries < goals.size(); ++tries) {
        if (agent->setDestination(goals[next])) return;
        next = (next + 1) % goals.size();
    }
}

void Stroller::update() {
    engine::NavAgent* agent = m_agent.get();
    if (!agent || goals.empty()) return;
    const float speed = glm::length(agent->velocity());
    if (speed > 0.0f) {
        m_stride += speed * world().time().deltaTime();
        // Thirty swings a second read as smooth; every other frame halves a crowd's cost.
        if (world().time().frameCount() % 2 == 0) {
            swing(swingDegrees * std::sin(m_stride / kStrideLength * 6.2831853f));
        }
    } else if (m_stride != 0.0f) {
        m_stride = 0.0f;
        swing(0.0f);  // standing, arms and legs straight
    }
    if (!agent->hasPath()) headFor((next + 1) % goals.size());
}

void Stroller::swing(float degrees) {
    // Each arm swings with the opposite leg, as people walk.
    const auto set = [](const engine::Ref<engine::GameObject>& limb, float angle) {
        if (engine::GameObject* live = limb.get()) {
            live->transform().setLocalRotation(
                glm::angleAxis(glm::radians(angle), glm::vec3{1.0f, 0.0f, 0.0f}));
        }
    };
    set(leftArm, degrees);
    set(rightLeg, degrees);
    set(rightArm, -degrees);
    set(leftLeg, -degrees);
}

}  // namespace game
