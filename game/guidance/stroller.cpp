#include "game/guidance/stroller.h"

#include <cmath>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/guidance/person_body.h"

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
    swingLimbs({leftArm, rightArm, leftLeg, rightLeg}, degrees);
}

}  // namespace game
