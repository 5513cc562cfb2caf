#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// On a car: hides the car's own arrow when the scene starts, as the level's guidance arrow
/// does the pointing.
class CarController : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Arrow;
    engine::Ref<engine::GameObject> Collider;  ///< not read

  protected:
    void start() override;
};

}  // namespace game
