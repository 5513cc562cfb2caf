#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// The guidance arrow above the player's car: it points at the passenger's pick-up spot (the
/// object tagged "Parking") until the passenger is aboard, then at the finish ("finishline").
/// With no target in the scene it keeps its last direction.
class Directional_Arrow : public engine::Component {
  public:
    engine::Ref<engine::GameObject> gm;  ///< the level controller's object; not read here
    /// A passenger is still to be picked up; the pick-up clears it, nothing sets it again.
    bool pickupon = true;

  protected:
    void update() override;
};

}  // namespace game
