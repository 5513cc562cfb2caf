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

  private:
    engine::GameObject* targetWithTag(const char* tag);

    // The object last found for each tag: looking through the whole city every frame would
    // cost more than the rest of the arrow's frame together, so it is kept while it is still
    // active and still carries the tag.
    engine::Ref<engine::GameObject> m_parking;
    engine::Ref<engine::GameObject> m_finish;
};

}  // namespace game
