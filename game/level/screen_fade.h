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

  protected:
    void onEnable() override;

  private:
    engine::TimedSequence fade();
};

}  // namespace game
