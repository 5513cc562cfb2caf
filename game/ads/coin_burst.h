#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

/// Coins that burst out of the reward screens whenever the saved balance ("TotalScore") goes
/// up, with the amount won: one look for every reward paid while the screen shows (a calendar
/// day, the timed reward, a free-coin video). Presentation only; it pays nothing.
class CoinBurst : public engine::Component {
  public:
    static constexpr float kSeconds = 1.2f;  ///< how long a burst lasts, unscaled

    /// The coins that fly, laid out at the burst's centre; hidden between bursts.
    std::vector<engine::Ref<engine::Image>> coins;
    engine::Ref<engine::Text> amount;  ///< "+100", rising and fading

    /// Whether a burst is flying now.
    bool bursting() const { return m_age.has_value(); }
    /// The coins of the last burst (wider than a balance: a rise from the lowest balance to the
    /// highest is one).
    std::int64_t lastGain() const { return m_lastGain; }

  protected:
    void start() override;
    void update() override;

  private:
    void show(bool visible);

    std::optional<std::int32_t> m_seenBalance;
    std::optional<float> m_age;
    std::int64_t m_lastGain = 0;
};

}  // namespace game
