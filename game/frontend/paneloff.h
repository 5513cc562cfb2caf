#pragma once

#include "engine/scene/component.h"

namespace game {

/// Hides its panel 4.5 seconds of game time after each showing.
class paneloff : public engine::Component {
  protected:
    void onEnable() override;

  private:
    engine::TimedSequence turnthisoff();
};

}  // namespace game
