#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/device_clock.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/reward_target.h"

namespace game {

/// The claim screen of the timed reward: its claim button pays 10 coins, then stays shut for
/// `timeInMinutes` while its text counts down. The live screen registers itself as `instance`
/// when it loads; `TimeReward` runs it.
class timescripit : public engine::Component {
  public:
    /// The registered claim screen; null once it has gone with its scene.
    static inline engine::Ref<timescripit> instance;

    int timeInMinutes = 30;  ///< how long the claim button stays shut after a claim
    engine::Ref<engine::Button> claimButtom;
    engine::Ref<engine::Text> displayText;       ///< "minutes : seconds" left
    engine::Ref<engine::GameObject> claimPanel;  ///< the popup of a claim

    /// Claims the timed reward through `TimeReward.instance`.
    void tim();

  protected:
    void start() override { instance = this; }
};

/// The timed reward: one live component for the whole run of the app, whose object survives
/// every scene load; a second one that loads later removes itself. The lock after a claim lives
/// in memory only: it holds across scene loads and ends when the app restarts. Saved:
/// "addmoretime" (claims + 1, counted only) and "TotalScore".
class TimeReward : public engine::Component {
  public:
    /// The live timed reward; null until the first one wakes.
    static inline engine::Ref<TimeReward> instance;

    int timecount = 1;  ///< claims + 1, saved as "addmoretime"
    /// The end of the current lock; the earliest time there is until the first claim.
    engine::LocalTime targetTime = engine::LocalTime::min();
    RewardSpan remainingTime{};

    /// Pays 10 coins and shuts the registered screen's claim button for its minutes.
    void ClaimReward();

    /// Whether this one found another live when it woke and removed itself.
    bool isDuplicate() const { return m_duplicate; }

  protected:
    void awake() override;
    void update() override;

  private:
    bool m_duplicate = false;
    std::optional<std::int64_t> m_claimFrame;  // the frame of the last claim
};

}  // namespace game
