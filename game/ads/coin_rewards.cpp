/*
 * Rations free-coin videos per cycle and runs the cooldown between cycles. NewWatchVideo counts
 * requests in the save; a press that finds the count full shuts the button and calls
 * AvailDailyReward() on the CoinRewards of the same object. That saves an end time one day ahead
 * and sets kGotIt, and CoinRewards::update() drains the image's fill until the next cycle can
 * open.
 */
#include "game/ads/coin_rewards.h"

#include <algorithm>
#include <chrono>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/ads/mediation_manager.h"
#include "game/ads/new_watch_video.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {
namespace {

constexpr float kSecondsPerDay = 86400.0f;

}  // namespace

void NewWatchVideo::start() {
    // The saved flag marks a cooldown under way, so the button stays shut after a restart.
    if (!SavedState::of(world()).hasKey(keys::kGotIt)) return;
    if (engine::GameObject* button = freeCoin.get()) {
        if (auto* pressable = button->getComponent<engine::Button>())
            pressable->interactable = false;
    }
}

void NewWatchVideo::freecoins() {
    if (const auto* app = world().system<engine::Application>();
        app && app->internetReachability() == engine::InternetReachability::NotReachable) {
        return;
    }
    // A double tap lands two presses in one frame; the second would use up a video of the
    // cycle for nothing.
    const std::int64_t frame = world().time().frameCount();
    if (m_pressFrame == frame) {
        engine::log().info("rewards", "NewWatchVideo: pressed already this frame");
        return;
    }
    m_pressFrame = frame;
    SavedState saved = SavedState::of(world());
    const int used = videosUsed(saved);
    // The cooldown begins with the press after the last allowed video, not with that video.
    if (used >= kVideosPerCycle) {
        if (engine::GameObject* button = freeCoin.get()) {
            if (auto* pressable = button->getComponent<engine::Button>())
                pressable->interactable = false;
        }
        if (auto* cooldown = gameObject().getComponent<CoinRewards>()) cooldown->AvailDailyReward();
        return;
    }
    freeconbool = true;
    if (MediationManager* ads = MediationManager::Instance.get()) ads->ShowRewardedVideo();
    // Counted whether or not a video showed: the cycle allows three asks.
    saved.setInt(keys::kFreeCoin, used + 1);
}

int NewWatchVideo::videosUsed(const SavedState& saved) {
    // Bounds odd saved values: a negative count reads as none used, an oversized one as a full
    // cycle.
    return std::clamp(saved.getInt(keys::kFreeCoin), 0, kVideosPerCycle);
}

void CoinRewards::recomputeCooldown() {
    currentTime = world().deviceClock().now();
    remainingTime = std::chrono::duration_cast<RewardSpan>(dateFixed - currentTime);
    timeRemaining = spanSeconds(remainingTime);
    // The fill is the share of a day left: 43200 seconds give 0.5.
    if (engine::Image* image = myImage.get()) image->setFillAmount(timeRemaining / kSecondsPerDay);
}

void CoinRewards::start() {
    SavedState saved = SavedState::of(world());
    dateFixed =
        loadRewardTarget(saved, world().deviceClock().now(), std::chrono::hours{60}, typeName());
    recomputeCooldown();
}

void CoinRewards::update() {
    engine::Image* image = myImage.get();
    // The fill decides when the cooldown is over, and without an image it counts as over at once.
    if (image && image->fillAmount() > 0.0f) {
        image->setFillAmount(image->fillAmount() - world().time().deltaTime() / kSecondsPerDay);
        remainingTime =
            std::chrono::duration_cast<RewardSpan>(dateFixed - world().deviceClock().now());
        return;
    }
    if (engine::Button* button = myButton.get()) button->interactable = true;
    SavedState saved = SavedState::of(world());
    // Deleting the flag makes this run once per cooldown, though update() gets here every frame
    // while the fill is empty.
    if (saved.hasKey(keys::kGotIt)) {
        // A new cycle: its counter and the cooldown's flag go together.
        auto together = saved.batch();
        saved.deleteKey(keys::kFreeCoin);
        saved.deleteKey(keys::kGotIt);
    }
}

void CoinRewards::AvailDailyReward() {
    SavedState saved = SavedState::of(world());
    auto together = saved.batch();
    dateFixed = world().deviceClock().now() + std::chrono::days{1};
    saveRewardTarget(saved, dateFixed);
    // Needs the new dateFixed. It refills the image, without which the next update() would end the
    // cooldown straight away and delete the flag set below.
    recomputeCooldown();
    saved.setInt(keys::kGotIt, 1);
}

}  // namespace game
