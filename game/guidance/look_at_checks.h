#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// Keeps its object facing a destination (an arrow the level aims at its first destination).
class lookAtChecks : public engine::Component {
  public:
    engine::Ref<engine::GameObject> destination;  ///< the object whose position it faces
    int s = 0;                                    ///< a counter others raise through `target`

    void target(int t);

  protected:
    void start() override;
    void update() override;
};

}  // namespace game
