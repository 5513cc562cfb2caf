#include "game/level/confetti_burst.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {
namespace {

constexpr float kGoldenAngle = 2.39996f;  // radians: spreads the pieces evenly round the ring

}  // namespace

void ConfettiBurst::awake() {
    hidePieces();
}

void ConfettiBurst::play(glm::vec3 at) {
    transform().setPosition(at);
    const auto& pieces = gameObject().children();
    m_velocity.assign(pieces.size(), glm::vec3{0.0f});
    for (size_t k = 0; k < pieces.size(); ++k) {
        // Each piece its own bearing and steepness, so the burst opens like a fountain; no
        // random draw, so a burst changes nothing else in the run.
        const float bearing = static_cast<float>(k) * kGoldenAngle;
        const float steep = 0.55f + 0.4f * std::fmod(static_cast<float>(k) * 0.618f, 1.0f);
        const float out = std::sqrt(1.0f - steep * steep);
        m_velocity[k] = speed * glm::vec3{std::cos(bearing) * out, steep, std::sin(bearing) * out};
        engine::Transform& piece = pieces[k]->transform();
        piece.setLocalPosition(glm::vec3{0.0f});
        piece.setLocalRotation(glm::angleAxis(bearing, glm::vec3{0, 1, 0}));
        pieces[k]->setActive(true);
    }
    m_age = 0.0f;
    m_playing = true;
}

void ConfettiBurst::update() {
    if (!m_playing) return;
    const float dt = world().time().deltaTime();
    m_age += dt;
    if (m_age >= lifetime) {
        hidePieces();
        return;
    }
    const auto& pieces = gameObject().children();
    const float keep = std::exp(-airDrag * dt);
    for (size_t k = 0; k < pieces.size() && k < m_velocity.size(); ++k) {
        glm::vec3& v = m_velocity[k];
        v = v * keep + glm::vec3{0.0f, -gravity * dt, 0.0f};
        engine::Transform& piece = pieces[k]->transform();
        piece.setLocalPosition(piece.localPosition() + v * dt);
        // Paper tumbles as it falls.
        const glm::vec3 axis =
            glm::normalize(glm::vec3{1.0f, 0.3f * static_cast<float>(k % 3), 0.5f});
        piece.setLocalRotation(piece.localRotation() * glm::angleAxis(9.0f * dt, axis));
    }
}

void ConfettiBurst::hidePieces() {
    for (const auto& piece : gameObject().children()) piece->setActive(false);
    m_playing = false;
}

}  // namespace game
