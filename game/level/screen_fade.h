#pragma once

#include "engine/scene/component.h"

namespace game {

/// A full-screen fade panel's look: each time its object is shown, its image cuts to opaque,
/// holds for `holdSeconds` of game time, then clears over `clearSeconds`. The story shows such
/// a panel to cover a change of camera or cast, and hides it again when its scene moves on.
class ScreenFade : public engine::Component {
  public:
    float holdSeconds = 2.0f;
    float clearSeconds = 0.8f;

    /// What it covered is done: the picture starts to clear at the latest `seconds` after the
    /// panel was shown (at once when that is past), for this showing only.
    void clearSooner(float seconds);

  protected:
    void onEnable() override;
    void update() override;

  private:
    float m_hold = 0.0f;
    float m_elapsed = 0.0f;
    bool m_clearing = false;
};

}  // namespace game
