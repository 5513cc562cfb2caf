/*
 * Each frame turns the hinge a limited step towards the open or closed angle.
 */
#include "game/level/door_swing.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

void DoorSwing::update() {
    const auto* animator = gameObject().getComponent<engine::Animator>();
    const float goal = animator && animator->getBool("DoorOpen") ? openDegrees : 0.0f;
    const float step = degreesPerSecond * world().time().deltaTime();
    // Either branch stops at the goal without overshooting: from 0 towards -70, a 0.1 s frame
    // gives max(-70, -14) = -14.
    m_angle = goal > m_angle ? std::min(goal, m_angle + step) : std::max(goal, m_angle - step);
    if (engine::GameObject* door = hinge.get()) {
        door->transform().setLocalRotation(
            glm::angleAxis(glm::radians(m_angle), glm::vec3{0.0f, 1.0f, 0.0f}));
    }
}

}  // namespace game
