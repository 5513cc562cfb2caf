#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// Shows `target` the first frame the canvas this object is drawn on is enabled, then rests.
/// A screen whose canvas stays off behind a loading screen thus starts what it holds only once
/// the player can see it.
class ShowWhenDrawn : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;

  protected:
    void update() override;
};

}  // namespace game
