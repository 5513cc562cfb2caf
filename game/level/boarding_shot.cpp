/*
 * Tests each candidate by a ray cast from the looked-at point out past the eye, and falls back on
 * the first pose when every one is blocked.
 */
#include "game/level/boarding_shot.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

void BoardingShot::onEnable() {
    engine::GameObject* car = gameObject().parent();
    if (!car || poses.empty()) return;
    const engine::Transform& frame = car->transform();
    const glm::vec3 target = frame.transformPoint(lookAt);
    auto* physics = world().system<engine::PhysicsWorld>();
    glm::vec3 chosen = poses.front();
    for (const glm::vec3& pose : poses) {
        const glm::vec3 eye = frame.transformPoint(pose);
        const glm::vec3 toEye = eye - target;
        const float distance = glm::length(toEye);
        // With no physics world, or an eye on the target that leaves the ray no direction, the
        // pose is taken untested.
        if (!physics || distance < 1e-3f ||
            !physics->raycast(target, toEye, distance + clearance, blockers)) {
            chosen = pose;
            break;
        }
    }
    transform().setLocalPosition(chosen);
    transform().lookAt(target);
}

}  // namespace game
