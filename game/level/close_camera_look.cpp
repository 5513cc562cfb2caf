#include "game/level/close_camera_look.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/level/vehicle_camera.h"

namespace game {

void CloseCameraLook::lateUpdate() {
    engine::GameObject* rig = gameObject().parent();
    const auto* follow = rig ? rig->getComponent<VehicleCamera>() : nullptr;
    if (!follow || !follow->enabled() || follow->Switch != 0 || follow->distance <= 0.0f) {
        transform().setLocalPosition(glm::vec3{0.0f});
        transform().setLocalEulerAngles(glm::vec3{0.0f});
        return;
    }
    const float d = follow->currentDistance();
    // 0 out in the open, 1 pulled right onto the look point.
    const float close = std::clamp(1.0f - d / follow->distance, 0.0f, 1.0f);
    const float margin = close > 0.0f ? std::min(wallMargin, d * 0.8f) : 0.0f;
    // The rig looks along its forward at the car's look point, `d` ahead of it: towards it is
    // +z, up its own up. Raised, the camera tilts down onto a point a little past the car.
    const float up = rise * close;
    const float tilt = glm::degrees(std::atan2(up, d - margin + lookAhead));
    transform().setLocalPosition({0.0f, up, margin});
    transform().setLocalEulerAngles({tilt, 0.0f, 0.0f});
    keepOffFaces(follow->lineOfSightMask);
}

void CloseCameraLook::keepOffFaces(engine::layers::Mask blockers) {
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics || blockers == 0) return;
    // The rig's ray only sees what lies between the car and the camera: a face the camera
    // passes beside, or a corner the ray just misses, would still cut the near plane.
    const glm::vec3 right = transform().right();
    const glm::vec3 back = -transform().forward();
    glm::vec3 push{0.0f};
    // Each ray starts a little behind the camera on its way: a ray from right on a face (inside
    // the physics' collision margin) would not see it.
    constexpr float kRunUp = 0.3f;
    for (const glm::vec3 side : {right, -right, glm::normalize(glm::vec3{back.x, 0.0f, back.z})}) {
        const glm::vec3 from = transform().position() - side * kRunUp;
        if (auto hit = physics->raycast(from, side, faceClearance + kRunUp, blockers))
            push -= side * (faceClearance + kRunUp - hit->distance);
    }
    if (push != glm::vec3{0.0f}) transform().setPosition(transform().position() + push);
}

}  // namespace game
