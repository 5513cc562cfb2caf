/*
 * Places the camera object behind and above a car and aims it at a point in front of the car. Both
 * snap() and lateUpdate() ask followed() for the car and derive the same pose from its position
 * and level heading; the first jumps there, the second covers part of the way each frame. With no
 * car to follow, both leave the camera where it is.
 */
#include "kits/vehicle/car_chase_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "kits/vehicle/car.h"

namespace kits {
namespace {

glm::vec3 flatForward(const engine::Transform& t) {
    glm::vec3 f = t.forward();
    f.y = 0.0f;
    // A car pointing almost straight up or down has no usable ground heading, so +Z stands in
    // rather than normalizing a vector of nearly zero length.
    return glm::length(f) > 1e-3f ? glm::normalize(f) : glm::vec3{0, 0, 1};
}

}  // namespace

engine::GameObject* CarChaseCamera::followed() {
    if (engine::GameObject* chosen = target.get()) return chosen;
    // The player's car changes rarely (a car shown, a pick-up re-tagging it): look again only
    // when the one followed stops being a live player car.
    const bool stillPlayer = m_player && m_player->activeInHierarchy() &&
                             (m_player->compareTag("Player") || m_player->compareTag("CAR"));
    if (!stillPlayer) {
        Car* player = findPlayerCar(world());
        m_player = player ? &player->gameObject() : nullptr;
    }
    return m_player.get();
}

void CarChaseCamera::snap() {
    engine::GameObject* followedCar = followed();
    if (!followedCar) return;
    const engine::Transform& car = followedCar->transform();
    const glm::vec3 forward = flatForward(car);
    transform().setPosition(car.position() - forward * distance + glm::vec3{0, height, 0});
    transform().lookAt(car.position() + forward * lookAhead);
}

void CarChaseCamera::lateUpdate() {
    engine::GameObject* followedCar = followed();
    if (!followedCar) return;
    // Unscaled time lets the camera go on catching up while the time scale is zero.
    const float dt = world().time().unscaledDeltaTime();
    const engine::Transform& car = followedCar->transform();
    const glm::vec3 forward = flatForward(car);
    const glm::vec3 wanted = car.position() - forward * distance + glm::vec3{0, height, 0};
    // The exponential ties the share covered to elapsed time, not frame count: at stiffness 5 a
    // 1/60 s frame covers about 8% of the gap, a 0.1 s frame about 39%.
    const float blend = 1.0f - std::exp(-stiffness * dt);
    transform().setPosition(glm::mix(transform().position(), wanted, blend));
    transform().lookAt(car.position() + forward * lookAhead);
}

}  // namespace kits
