#pragma once

#include <array>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

namespace game {

/// What a win earned, on the success popup: the coins counting up to what was paid, the time
/// left on the clock, the points collected, and five stars lighting one after another. It runs
/// on unscaled time, as the popup stops the game's.
class WinSummary : public engine::Component {
  public:
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> timeLeft;
    engine::Ref<engine::Text> points;
    /// The stars, lit (shown) one by one after the coins have counted up.
    std::array<engine::Ref<engine::GameObject>, 5> stars;

    /// Starts the little ceremony for a win that paid `paid` coins with `secondsLeft` on the
    /// clock and `collected` points.
    void present(int paid, float secondsLeft, int collected);
    /// The coins shown now.
    int coinsShown() const { return m_shown; }

    /// Seconds the coins take to count up, then each star's.
    static constexpr float kCountSeconds = 1.0f;
    static constexpr float kStarSeconds = 0.15f;

  protected:
    void update() override;

  private:
    void showCoins(int value);

    int m_paid = 0;
    int m_shown = 0;
    float m_elapsed = 0.0f;
    bool m_running = false;
};

}  // namespace game
