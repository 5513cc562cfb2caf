#include "game/level/close_camera_look.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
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
    const float margin = close > 0.0f ? std::min(wallMargin, d * 0.5f) : 0.0f;
    // The rig looks along its forward at the car's look point, `d` ahead of it: towards it is
    // +z, up its own up. Raised, the camera tilts down onto a point a little past the car.
    const float up = rise * close;
    const float tilt = glm::degrees(std::atan2(up, d - margin + lookAhead));
    transform().setLocalPosition({0.0f, up, margin});
    transform().setLocalEulerAngles({tilt, 0.0f, 0.0f});
}

}  // namespace game
