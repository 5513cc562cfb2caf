/*
 * Advances the yaw by scaled frame time, then places the object on a circle round the target,
 * aiming 1 m above the target's origin.
 */
#include "kits/orbitcam/orbit_camera.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace kits {

void OrbitCamera::lateUpdate() {
    if (!target) return;
    yaw = std::fmod(yaw + orbitSpeed * world().time().deltaTime(), 360.0f);
    const float radians = glm::radians(yaw);
    const glm::vec3 centre = target->transform().position();
    // With a distance of 9, yaw 90 puts the camera 9 m along +X.
    const glm::vec3 offset{std::sin(radians) * distance, height, -std::cos(radians) * distance};
    transform().setPosition(centre + offset);
    transform().lookAt(centre + glm::vec3{0, 1.0f, 0});
}

}  // namespace kits
