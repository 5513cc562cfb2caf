#include "game/level/ending_shot.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/level/screen_fade.h"

namespace game {
namespace {

constexpr float kCarReach = 2.6f;  // metres from a car's centre to its far corners

glm::vec3 flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void EndingShot::onEnable() {
    m_elapsed = 0.0f;
    if (engine::GameObject* shown = fade.get()) {
        if (auto* look = shown->getComponent<ScreenFade>()) look->clearSooner(revealAfter);
    }
    const engine::GameObject* cab = car.get();
    if (!cab && cast.empty()) return;
    const glm::vec3 carAt = cab ? cab->transform().position() : cast.front();

    // The middle of the group at about head height, and how far it spreads round that.
    glm::vec3 others{0.0f};
    for (const glm::vec3& p : cast) others += p;
    others = cast.empty() ? carAt : others / static_cast<float>(cast.size());
    m_centre = (carAt + others) * 0.5f + glm::vec3{0.0f, 1.0f, 0.0f};
    float reach = glm::length(flat(carAt - m_centre)) + kCarReach;
    for (const glm::vec3& p : cast) reach = std::max(reach, glm::length(flat(p - m_centre)) + 1.0f);

    // From the car's side, so the cab stands in front of the cast; a cab alone is seen from
    // ahead, against the street it came in by.
    const glm::vec3 away = flat(carAt - others);
    if (glm::length(away) > 1.0f) {
        m_back = glm::normalize(away);
    } else if (cab) {
        m_back = glm::normalize(flat(cab->transform().forward()) + glm::vec3{1e-4f, 0, 0});
    }
    // Turned a little off the line, so the cab shows its side rather than only its back.
    const float turn = glm::radians(25.0f);
    m_back = glm::vec3{m_back.x * std::cos(turn) - m_back.z * std::sin(turn), 0.0f,
                       m_back.x * std::sin(turn) + m_back.z * std::cos(turn)};
    m_distance = std::max(15.0f, reach / std::tan(glm::radians(spanDegrees)));
    place(0.0f);
}

void EndingShot::update() {
    m_elapsed += world().time().deltaTime();
    place(std::clamp(m_elapsed / std::max(seconds, 0.01f), 0.0f, 1.0f));
}

void EndingShot::place(float progress) {
    const float eased = progress * progress * (3.0f - 2.0f * progress);
    const float distance = m_distance * (1.06f - 0.12f * eased);
    const float down = glm::radians(elevationDegrees);
    const glm::vec3 eye = m_centre + m_back * (distance * std::cos(down)) +
                          glm::vec3{0, distance * std::sin(down), 0};
    // Looking below the group lifts it in the picture.
    const float tilt = std::clamp(m_elapsed / std::max(tiltSeconds, 0.01f), 0.0f, 1.0f);
    const float raise = openingRaiseDegrees +
                        (raiseDegrees - openingRaiseDegrees) * tilt * tilt * (3.0f - 2.0f * tilt);
    const float pitch = down + glm::radians(raise);
    const glm::vec3 ahead = -m_back * std::cos(pitch) + glm::vec3{0.0f, -std::sin(pitch), 0.0f};
    transform().setPosition(eye);
    transform().lookAt(eye + ahead);
}

}  // namespace game
