#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// The privacy consent panel of the main menu (the component's own object). Until the player
/// accepts, nothing else of the menu is reached; once consent is saved, later starts skip the
/// panel and go straight to the loading canvas.
class PrivacyPolicy : public engine::Component {
  public:
    engine::Ref<engine::GameObject> LoadingCanvas;

    /// Saves the consent and hands over to the loading canvas.
    void AcceptPolicy();
    /// Refusing quits the game; nothing is saved.
    void Exit();

  protected:
    void awake() override;

  private:
    void handOver();
};

}  // namespace game
