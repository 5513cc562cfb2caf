/*
 * Compares the saved balance with last frame's and, on a rise, throws the coins out in a ring
 * while the amount climbs and fades. m_age holds the burst's elapsed seconds and is empty between
 * bursts. start() records the current balance first, so coins already saved don't count as a gain.
 */
#include "game/ads/coin_burst.h"

#include <cmath>
#include <numbers>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {
namespace {

constexpr float kReach = 150.0f;  // reference pixels a coin flies out
constexpr float kFall = 90.0f;    // how far it drops by the end

}  // namespace

void CoinBurst::show(bool visible) {
    for (auto& coin : coins) {
        if (engine::Image* image = coin.get()) image->gameObject().setActive(visible);
    }
    if (engine::Text* text = amount.get()) text->gameObject().setActive(visible);
}

void CoinBurst::start() {
    m_seenBalance = SavedState::of(world()).getInt(keys::kTotalScore);
    show(false);
}

void CoinBurst::update() {
    const std::int32_t balance = SavedState::of(world()).getInt(keys::kTotalScore);
    if (m_seenBalance && balance > *m_seenBalance) {
        // Widened before subtracting, since the difference of two 32-bit balances can overflow 32
        // bits.
        m_lastGain = std::int64_t{balance} - *m_seenBalance;
        // A rise during a burst restarts it with the new gain alone.
        m_age = 0.0f;
        if (engine::Text* text = amount.get()) text->text = "+" + std::to_string(m_lastGain);
        show(true);
    }
    // Follows drops too, so after spending the next gain is measured from the lower balance.
    m_seenBalance = balance;
    if (!m_age) return;
    // Unscaled: a paid reward bursts behind a paused screen too.
    *m_age += world().time().unscaledDeltaTime();
    const float t = std::min(*m_age / kSeconds, 1.0f);
    // Halfway, at t = 0.5, the coins have covered 0.75 of their reach and alpha is 0.75.
    const float out = 1.0f - (1.0f - t) * (1.0f - t);  // fast out, easing off
    const float alpha = 1.0f - t * t;
    for (size_t i = 0; i < coins.size(); ++i) {
        engine::Image* image = coins[i].get();
        if (!image) continue;
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                            static_cast<float>(coins.size());
        // Cycles through three distances, 105, 127.5 and 150, so the ring looks uneven.
        const float reach = kReach * (0.7f + 0.3f * static_cast<float>(i % 3) / 2.0f);
        if (auto* rect = image->gameObject().getComponent<engine::RectTransform>()) {
            rect->anchoredPosition = {std::sin(angle) * reach * out,
                                      -std::cos(angle) * reach * out + kFall * t * t};
        }
        image->color.a = alpha;
    }
    if (engine::Text* text = amount.get()) {
        if (auto* rect = text->gameObject().getComponent<engine::RectTransform>())
            rect->anchoredPosition = {0.0f, -60.0f * out};
        text->color.a = alpha;
    }
    if (t >= 1.0f) {
        m_age.reset();
        show(false);
    }
}

}  // namespace game
