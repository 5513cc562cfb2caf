#pragma once

#include <array>

#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/daily_reward_manage.h"

namespace game {

/// How the calendar's seven days look at a glance: claimed days green with a tick, the due day
/// gold and gently pulsing, the days still to come grey with their coins. Presentation only:
/// it reads the calendar and its buttons after they have run for the frame.
class DayStripLook : public engine::Component {
  public:
    enum class DayState { Claimed, Due, Coming };

    engine::Ref<DailyRewardManage> calendar;
    /// Each day's state line under its coins ("Done", "Claim!", "Day 3").
    std::array<engine::Ref<engine::Text>, DailyRewardManage::kDaysInWeek> states;
    /// The line before the countdown, which says instead when a day is ready or the week done.
    engine::Ref<engine::Text> heading;
    /// The looks of the three states and the ink on them, from the game's palette.
    struct Colors {
        glm::vec4 claimed{1.0f};
        glm::vec4 due{1.0f};
        glm::vec4 coming{1.0f};
        glm::vec4 lightInk{1.0f};                   ///< on claimed and coming days
        glm::vec4 darkInk{0.0f, 0.0f, 0.0f, 1.0f};  ///< on the due day's gold
    } colors;

    /// What day `index` (0 … 6) shows now.
    DayState stateOf(size_t index) const;

  protected:
    void lateUpdate() override;
};

/// The free-coin button's caption: the videos left in this cycle, or that the cooldown runs.
/// The cooldown's time left shows only in its indicator.
class FreeCoinLook : public engine::Component {
  public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> caption;

  protected:
    void lateUpdate() override;
};

/// The timed reward's countdown line once the lock is over: the reward does not write it then.
class TimedRewardLook : public engine::Component {
  public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> countdown;

  protected:
    void lateUpdate() override;
};

}  // namespace game
