#pragma once

#include "engine/scene/component.h"

namespace game {

/// The splash scene: shows the game's logo for a while, then opens the main menu.
class VideoLogoC : public engine::Component {
  public:
    /// How long the splash stays, in seconds of game time.
    float startGameAfterSec = 5.0f;

  protected:
    void start() override;

  private:
    engine::TimedSequence StartGame();
};

}  // namespace game
