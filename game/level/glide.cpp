/*
 * Enabling rewinds the clock and poses the object at `from` at once; update then advances the
 * clock until `seconds` have passed.
 */
#include "game/level/glide.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

void Glide::onEnable() {
    m_elapsed = 0.0f;
    place(0.0f);
}

void Glide::update() {
    if (m_elapsed >= seconds) return;
    m_elapsed += world().time().deltaTime();
    place(seconds > 0.0f ? std::min(1.0f, m_elapsed / seconds) : 1.0f);
}

void Glide::place(float progress) {
    // Smoothstep: progress 0.25 gives 0.0625 * 2.5 = 0.15625, and the speed is zero at both ends.
    const float eased = progress * progress * (3.0f - 2.0f * progress);
    const glm::vec3 at = glm::mix(from, to, eased);
    engine::Transform& t = transform();
    t.setPosition(at);
    if (lookAt) {
        t.lookAt(*lookAt);
    } else if (glm::length(to - from) > 1e-3f) {
        // When `from` and `to` nearly coincide there is no direction to face, so the rotation is
        // left alone.
        t.lookAt(at + (to - from));
    }
}

}  // namespace game
