#pragma once

#include "engine/core/device_clock.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/reward_target.h"

namespace game {

/// The free-coin cooldown: 24 hours after the cycle's videos are used up, the free-coin button
/// can be pressed again and a new cycle begins ("FreeCoin" and "gotit" deleted). Its end is the
/// shared reward target (see reward_target.h), which a calendar claim moves too.
class CoinRewards : public engine::Component {
  public:
    engine::Ref<engine::Button> myButton;  ///< made pressable again when the cooldown ends
    engine::Ref<engine::Image> myImage;    ///< the cooldown's indicator: its fill runs 1 → 0

    engine::LocalTime dateFixed{};  ///< the end of the cooldown
    engine::LocalTime currentTime{};
    RewardSpan remainingTime{};
    float timeRemaining = 0.0f;  ///< seconds left at the last recomputation

    /// Starts the 24-hour cooldown ("gotit").
    void AvailDailyReward();

  protected:
    void start() override;
    void update() override;

  private:
    void recomputeCooldown();
};

}  // namespace game
