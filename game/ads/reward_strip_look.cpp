/*
 * Turns the reward components' state into texts, colors and scales, computed afresh in each
 * lateUpdate(). The calendar look derives one state per day and styles that day's button from it;
 * the other two looks each write a single line of text. None of them changes reward progress or
 * the save.
 */
#include "game/ads/reward_strip_look.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/ads/new_watch_video.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {
namespace {

// Null when the parent is unset, has too few children, or the child carries no Button; callers
// must check.
engine::Button* dayButton(const DailyRewardManage& calendar, size_t index) {
    engine::GameObject* days = calendar.DayCoin.get();
    if (!days || index >= days->childCount()) return nullptr;
    return days->child(index)->getComponent<engine::Button>();
}

}  // namespace

DayStripLook::DayState DayStripLook::stateOf(size_t index) const {
    const DailyRewardManage* days = calendar.get();
    if (!days) return DayState::Coming;
    // Claimed is decided by the count before the button is looked at. With Days = 2, indexes 0 and
    // 1 are claimed, and index 2 is due only while its button can be pressed.
    if (static_cast<int>(index) < days->Days) return DayState::Claimed;
    const engine::Button* button = dayButton(*days, index);
    return button && button->interactable ? DayState::Due : DayState::Coming;
}

void DayStripLook::lateUpdate() {
    const DailyRewardManage* days = calendar.get();
    if (!days) return;
    if (engine::Text* text = heading.get()) {
        const engine::Image* indicator = days->myImage.get();
        // A fill above zero means the countdown still runs, and this takes priority over a
        // completed week in the heading.
        const bool counting = indicator && indicator->fillAmount() > 0.0f;
        text->text = counting                                       ? "Next day in"
                     : days->Days >= DailyRewardManage::kDaysInWeek ? "Week complete"
                                                                    : "Ready to claim";
        if (engine::Text* timer = days->timer.get(); timer && !counting) timer->text.clear();
    }
    // Swings between 0.94 and 1.06 about every 1.26 seconds (2π / 5). Unscaled time keeps it
    // moving when game time is slowed or stopped.
    const float pulse =
        1.0f + 0.06f * static_cast<float>(std::sin(world().time().unscaledTime() * 5.0));
    for (size_t i = 0; i < states.size(); ++i) {
        const DayState state = stateOf(i);
        engine::Button* button = dayButton(*days, i);
        if (!button) continue;
        const glm::vec4 ink = state == DayState::Due ? colors.darkInk : colors.lightInk;
        if (auto* card = button->gameObject().getComponent<engine::Image>())
            card->color = state == DayState::Claimed ? colors.claimed
                          : state == DayState::Due   ? colors.due
                                                     : colors.coming;
        // Written for the other states too, so a day that stops being due does not stay at a
        // mid-pulse size.
        const float scale = state == DayState::Due ? pulse : 1.0f;
        button->gameObject().transform().setLocalScale({scale, scale, 1.0f});
        for (const auto& child : button->gameObject().children()) {
            if (auto* text = child->getComponent<engine::Text>()) text->color = ink;
        }
        if (engine::Text* text = states[i].get()) {
            text->text = state == DayState::Claimed ? "\u2713 Done"
                         : state == DayState::Due   ? "Claim!"
                                                    : "Day " + std::to_string(i + 1);
        }
    }
}

void FreeCoinLook::lateUpdate() {
    engine::Text* text = caption.get();
    if (!text) return;
    const SavedState saved = SavedState::of(world());
    const engine::Button* pressable = button.get();
    // Checked before the count, so a running cooldown hides the number of videos left.
    if (saved.hasKey(keys::kGotIt) || (pressable && !pressable->interactable)) {
        text->text = "Back tomorrow";
        return;
    }
    // videosUsed() stays within 0 to 3, so this does too: one used video gives "(2 left)".
    const int left = NewWatchVideo::kVideosPerCycle - NewWatchVideo::videosUsed(saved);
    text->text = left > 0 ? "+10 a video  (" + std::to_string(left) + " left)" : "No videos left";
}

}  // namespace game

namespace game {

void TimedRewardLook::lateUpdate() {
    const engine::Button* pressable = button.get();
    engine::Text* text = countdown.get();
    // While the button is locked the text is left alone, so the running countdown stays visible.
    if (pressable && text && pressable->interactable) text->text = "Ready";
}

}  // namespace game
