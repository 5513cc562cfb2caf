#include "game/ads/daily_reward_manage.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/state/save_keys.h"

namespace game {
namespace {

constexpr std::array kDayCoins{100, 200, 300, 400, 500, 600, 1000};
constexpr float kSecondsPerDay = 86400.0f;

}  // namespace

std::optional<int> DailyRewardManage::coinsFor(int daysClaimed) {
    if (daysClaimed < 0 || daysClaimed >= kDaysInWeek) return std::nullopt;
    return kDayCoins[static_cast<size_t>(daysClaimed)];
}

float DailyRewardManage::fill() const {
    const engine::Image* image = myImage.get();
    return image ? image->fillAmount() : 0.0f;
}

void DailyRewardManage::setDayPressable(size_t index, bool pressable) {
    engine::GameObject* days = DayCoin.get();
    if (!days || index >= days->childCount()) return;
    if (auto* button = days->child(index)->getComponent<engine::Button>())
        button->interactable = pressable;
}

void DailyRewardManage::recomputeCountdown() {
    currentTime = world().deviceClock().now();
    remainingTime = std::chrono::duration_cast<RewardSpan>(dateFixed - currentTime);
    timeRemaining = spanSeconds(remainingTime);
    if (engine::Image* image = myImage.get()) image->setFillAmount(timeRemaining / kSecondsPerDay);
}

void DailyRewardManage::start() {
    SavedState saved = SavedState::of(world());
    // A week counter the claims cannot have written (a hand-edited save) would leave every day
    // shut for good; it starts the week again instead.
    if (!coinsFor(saved.getInt(keys::kDays))) {
        engine::log().warning("rewards", "DailyRewardManage: saved Days " +
                                             std::to_string(saved.getInt(keys::kDays)) +
                                             " is outside the week; starting it again");
        saved.deleteKey(keys::kDays);
    }
    Days = saved.getInt(keys::kDays);
    dateFixed =
        loadRewardTarget(saved, world().deviceClock().now(), std::chrono::hours{24}, typeName());
    recomputeCountdown();
    if (engine::GameObject* days = DayCoin.get()) {
        for (size_t i = 0; i < days->childCount(); ++i) setDayPressable(i, false);
    }
    // The first day of a week is due at once, whatever the countdown says.
    if (saved.getInt(keys::kDays) == 0) setDayPressable(0, true);
}

void DailyRewardManage::update() {
    for (int i = 0; i < Days && i < kDaysInWeek; ++i) {
        if (engine::Image* image = b[static_cast<size_t>(i)].get()) image->sprite = claimed;
    }
    if (fill() > 0.0f) {
        if (engine::Image* image = myImage.get())
            image->setFillAmount(image->fillAmount() - world().time().deltaTime() / kSecondsPerDay);
        remainingTime =
            std::chrono::duration_cast<RewardSpan>(dateFixed - world().deviceClock().now());
        if (engine::Text* text = timer.get()) {
            const SpanParts parts = spanParts(remainingTime);
            text->text = std::to_string(parts.hours) + " : " + std::to_string(parts.minutes) +
                         " : " + std::to_string(parts.seconds);
        }
        return;
    }
    // The first day's button keeps the state the load gave it.
    if (engine::GameObject* days = DayCoin.get()) {
        for (size_t i = 1; i < days->childCount(); ++i)
            setDayPressable(i, static_cast<int>(i) == Days);
    }
}

void DailyRewardManage::AvailDailyReward() {
    // Two presses landing in one frame (a double tap, two day buttons bound at once) reach here
    // before any frame shuts the buttons: the second must not pay the next day as well.
    const std::int64_t frame = world().time().frameCount();
    if (m_claimFrame == frame) {
        engine::log().info("rewards", "DailyRewardManage: claimed already this frame");
        return;
    }
    m_claimFrame = frame;
    SavedState saved = SavedState::of(world());
    {
        // The coins and the claim that paid them reach the save together: a process killed in
        // between neither loses the day's coins nor leaves the day to be paid again.
        auto together = saved.batch();
        dateFixed = world().deviceClock().now() + std::chrono::days{1};
        saveRewardTarget(saved, dateFixed);
        recomputeCountdown();
        if (const std::optional<int> coins = coinsFor(Days)) {
            saved.addInt(keys::kTotalScore, *coins);
            if (engine::Text* text = claimText.get())
                text->text = "You Got " + std::to_string(*coins) + " Coins";
        }
        if (engine::GameObject* button = dailybtn.get()) button->setActive(true);
        Days = saturatingAdd(Days, 1);
        saved.setInt(keys::kDays, Days);
        if (engine::GameObject* days = DayCoin.get()) {
            for (size_t i = 0; i < days->childCount(); ++i) setDayPressable(i, false);
        }
        if (saved.getInt(keys::kDays) == kDaysInWeek) saved.deleteKey(keys::kDays);
    }
    engine::log().info("rewards", std::to_string(saved.getInt(keys::kTotalScore)));
    if (engine::GameObject* panel = panell.get()) panel->setActive(false);
    if (engine::GameObject* popup = claimcoinimage.get()) popup->setActive(true);
}

void DailyRewardManage::dailyrewardbtn() {
    if (engine::GameObject* button = dailybtn.get()) button->setActive(false);
    if (engine::GameObject* panel = panell.get()) panel->setActive(true);
}

void OffDailyReward::offDReward() {
    SavedState saved = SavedState::of(world());
    if (saved.hasKey(keys::kDailyRewardOff)) {
        if (engine::GameObject* screen = mainScreen.get()) screen->setActive(true);
        return;
    }
    if (engine::GameObject* calendar = DailyReward.get()) calendar->setActive(true);
    if (engine::GameObject* screen = mainScreen.get()) screen->setActive(true);
    saved.setInt(keys::kDailyRewardOff, 1);
}

}  // namespace game
