/*
 * Cuts the object's image to opaque on enabling, counts frame time against this showing's own
 * hold, then starts one cross-fade to transparent.
 */
#include "game/level/screen_fade.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"

namespace game {

void ScreenFade::onEnable() {
    m_hold = holdSeconds;
    m_elapsed = 0.0f;
    m_clearing = false;
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->crossFadeAlpha(1.0f, 0.0f, false);
}

void ScreenFade::clearSooner(float seconds) {
    // The minimum can only shorten the hold: with 1.5 s elapsed of 2, passing 1 starts the
    // clearing at the next update.
    m_hold = std::min(m_hold, seconds);
}

void ScreenFade::update() {
    if (m_clearing) return;
    m_elapsed += world().time().deltaTime();
    if (m_elapsed < m_hold) return;
    m_clearing = true;
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->crossFadeAlpha(0.0f, clearSeconds, false);
}

}  // namespace game
