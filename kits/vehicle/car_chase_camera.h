#pragma once

#include "engine/scene/component.h"

namespace kits {

/// Follows a car from behind and above, smoothly; on the camera's object. The game switches it
/// on and off (enabled) when other cameras take over.
class CarChaseCamera : public engine::Component {
  public:
    /// The car to follow; when empty, the player's car of the moment (see findPlayerCar).
    engine::Ref<engine::GameObject> target;
    float distance = 7.5f;
    float height = 3.2f;
    float lookAhead = 4.0f;
    /// How quickly the camera catches up, per second.
    float stiffness = 5.0f;

    /// Jumps straight to the resting pose behind the target.
    void snap();

  protected:
    void onEnable() override { snap(); }
    engine::GameObject* followed();

  private:
    engine::Ref<engine::GameObject> m_player;  // the player's car found when no target is set
    void lateUpdate() override;
};

}  // namespace kits
