#pragma once

#include "engine/scene/component.h"

namespace game {

/// A prop that spins about its own axes: (x, y, z) × rotatespeed degrees per second.
class rotate : public engine::Component {
  public:
    float rotatespeed = 15.0f;
    int x = 0;
    int y = 0;
    int z = 0;

  protected:
    void update() override;
};

}  // namespace game
