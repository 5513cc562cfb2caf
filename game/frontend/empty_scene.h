#pragma once

#include "engine/scene/component.h"

namespace game {

/// A pass-through scene: shows the top banner, waits five seconds and opens the main menu.
class EmptyScene : public engine::Component {
  protected:
    void start() override;

  private:
    engine::TimedSequence wait();
};

}  // namespace game
