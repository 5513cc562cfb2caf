/*
 * Runs a timed reward across two components with different lifetimes. A call to tim reaches the
 * surviving TimeReward, whose ClaimReward pays, moves targetTime ahead and shuts the button on the
 * screen registered at that moment. From then on update compares targetTime with the device clock,
 * writing the countdown until that time is reached and then opening the button. While no screen is
 * registered, both leave the reward as it is.
 */
#include "game/ads/time_reward.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {

void timescripit::tim() {
    if (TimeReward* reward = TimeReward::instance.get()) reward->ClaimReward();
}

void TimeReward::awake() {
    // Woken, not started: a second copy must be gone before its first frame could run it.
    const int saved = SavedState::of(world()).getInt(keys::kAddMoreTime);
    // A saved 0 is read as 1, the value before the first claim.
    timecount = saved == 0 ? 1 : saved;
    if (instance && instance != this) {
        // The flag keeps update from running this copy should it still get a frame before it is
        // gone.
        m_duplicate = true;
        gameObject().destroy();
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void TimeReward::update() {
    if (m_duplicate) return;
    timescripit* screen = timescripit::instance.get();
    if (!screen) return;
    const engine::LocalTime now = world().deviceClock().now();
    // Until the first claim this is false, so the button opens on the first update that finds a
    // screen.
    if (targetTime > now) {
        remainingTime = std::chrono::duration_cast<RewardSpan>(targetTime - now);
        if (engine::Text* text = screen->displayText.get()) {
            const SpanParts parts = spanParts(remainingTime);
            text->text = std::to_string(parts.minutes) + " : " + std::to_string(parts.seconds);
        }
        return;
    }
    if (engine::Button* button = screen->claimButtom.get()) button->interactable = true;
}

void TimeReward::ClaimReward() {
    timescripit* screen = timescripit::instance.get();
    if (!screen) {
        // Without a screen there is no lock to hold the button shut: no pay either.
        engine::log().info("rewards", "TimeReward: no claim screen to claim on");
        return;
    }
    const std::int64_t frame = world().time().frameCount();
    // A second call in the same frame must not pay again; shutting the button below does not stop
    // direct calls to this method.
    if (m_claimFrame == frame) {
        engine::log().info("rewards", "TimeReward: claimed already this frame");
        return;
    }
    m_claimFrame = frame;
    SavedState saved = SavedState::of(world());
    {
        // The claim's count and its coins reach the save together.
        auto together = saved.batch();
        timecount = saturatingAdd(timecount, 1);
        saved.setInt(keys::kAddMoreTime, timecount);
        if (engine::GameObject* panel = screen->claimPanel.get()) panel->setActive(true);
        targetTime = world().deviceClock().now() + std::chrono::minutes{screen->timeInMinutes};
        saved.addInt(keys::kTotalScore, 10);
    }
    if (engine::Button* button = screen->claimButtom.get()) button->interactable = false;
}

}  // namespace game
