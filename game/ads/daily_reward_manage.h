#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/device_clock.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/reward_target.h"

namespace game {

/// The seven-day reward calendar: one day's coins every 24 hours, 100 on the first day rising to
/// 600 on the sixth and 1000 on the seventh (3100 a week), then the week starts again. Only the
/// due day's button can be pressed; a countdown runs to the next day.
///
/// The next due time is the shared reward target (see reward_target.h), which a free-coin
/// cooldown moves too. Saved: "Days" (days claimed this week, deleted at 7) and "TotalScore".
class DailyRewardManage : public engine::Component {
  public:
    static constexpr int kDaysInWeek = 7;

    engine::Ref<engine::GameObject> panell;    ///< the calendar panel
    engine::Ref<engine::GameObject> dailybtn;  ///< the button that opens it
    /// Parent of the seven day buttons; child i is the button of day i + 1.
    engine::Ref<engine::GameObject> DayCoin;
    /// The pictures of the seven day buttons, in day order.
    std::array<engine::Ref<engine::Image>, kDaysInWeek> b;
    std::string claimed = "claimed";                 ///< the picture of a claimed day
    engine::Ref<engine::GameObject> claimcoinimage;  ///< the popup after a claim
    engine::Ref<engine::Text> claimText;
    engine::Ref<engine::Text> timer;     ///< the countdown, "hours : minutes : seconds"
    engine::Ref<engine::Image> myImage;  ///< the countdown's indicator: its fill runs 1 → 0

    int Days = 0;  ///< days claimed this week, 0 … 7
    engine::LocalTime dateFixed{};
    engine::LocalTime currentTime{};
    RewardSpan remainingTime{};
    float timeRemaining = 0.0f;  ///< seconds left at the last recomputation

    /// Claims the due day: pays its coins, moves the target 24 hours on, shows the popup.
    void AvailDailyReward();
    /// Opens the calendar panel in place of its button.
    void dailyrewardbtn();

    /// The coins of the day after `daysClaimed` days of the week, or nothing outside 0 … 6.
    static std::optional<int> coinsFor(int daysClaimed);

  protected:
    void start() override;
    void update() override;

  private:
    void recomputeCountdown();
    float fill() const;
    void setDayPressable(size_t index, bool pressable);

    std::optional<std::int64_t> m_claimFrame;  // the frame of the last claim
};

/// Opens the calendar by itself once ever, together with the main screen ("DailyRewardoff").
class OffDailyReward : public engine::Component {
  public:
    engine::Ref<engine::GameObject> DailyReward;  ///< the calendar to open
    engine::Ref<engine::GameObject> mainScreen;

    void offDReward();

  protected:
    /// The screen opens it as it first shows.
    void start() override { offDReward(); }
};

}  // namespace game
