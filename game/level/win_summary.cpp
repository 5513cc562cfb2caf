/*
 * Writes a win's time and points at once, then animates coins and stars from a single elapsed
 * time. Each update derives the coin count and the due stars from that time instead of adding
 * steps, so a long frame skips ahead and still ends on the exact amount. Calling present again
 * restarts it all.
 */
#include "game/level/win_summary.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"

namespace game {
namespace {

std::string clockText(float seconds) {
    // Rounds up, so 64.2 shows as 1:05 and 0:00 appears only at zero or below.
    const int whole = std::max(0, static_cast<int>(std::ceil(seconds)));
    const int minutes = whole / 60;
    const int rest = whole % 60;
    return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

}  // namespace

void WinSummary::present(int paid, float secondsLeft, int collected) {
    m_paid = std::max(0, paid);
    m_elapsed = 0.0f;
    m_running = true;
    showCoins(0);
    if (engine::Text* text = timeLeft.get()) text->text = clockText(secondsLeft);
    if (engine::Text* text = points.get()) text->text = std::to_string(collected);
    for (auto& star : stars)
        if (star) star->setActive(false);
}

void WinSummary::showCoins(int value) {
    m_shown = value;
    if (engine::Text* text = coins.get()) text->text = "+" + std::to_string(value);
}

void WinSummary::update() {
    if (!m_running) return;
    m_elapsed += world().time().unscaledDeltaTime();
    const float counted = std::min(1.0f, m_elapsed / kCountSeconds);
    showCoins(static_cast<int>(std::round(static_cast<float>(m_paid) * counted)));
    for (size_t k = 0; k < stars.size(); ++k) {
        // The stars fall due at 1.15, 1.3, 1.45, 1.6 and 1.75 s.
        const float litAt = kCountSeconds + kStarSeconds * static_cast<float>(k + 1);
        if (stars[k] && m_elapsed >= litAt) stars[k]->setActive(true);
    }
    if (m_elapsed >= kCountSeconds + kStarSeconds * static_cast<float>(stars.size()))
        m_running = false;
}

}  // namespace game
