#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// Swings a car door about its hinge while the Animator on this object has "DoorOpen" set, and
/// closes it again when it is cleared. The hinge is on the door's front edge on the car's left
/// side: a positive turn about the up axis swings the rear edge out, away from the body.
class DoorSwing : public engine::Component {
  public:
    engine::Ref<engine::GameObject> hinge;  ///< turns about its up axis
    float openDegrees = 70.0f;
    float degreesPerSecond = 140.0f;

    float angle() const { return m_angle; }

  protected:
    void update() override;

  private:
    float m_angle = 0.0f;
};

}  // namespace game
