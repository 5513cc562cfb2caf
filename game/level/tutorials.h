#pragma once

#include "engine/scene/component.h"

namespace game {

class GameManager;

/// The first-run help over the level scene: the pages are the children of `tutorialPanel`, shown
/// one at a time; the last confirm or a skip hands the car to the player and remembers that the
/// help was seen.
class Tutorials : public engine::Component {
  public:
    engine::Ref<engine::GameObject> tutorialPanel;
    /// The next page to show; the help starts again from the first page in every new scene.
    int progress = 0;
    engine::Ref<GameManager> gm;

    /// A page's OK button: the click, then the next page (or the end after the last one).
    void tutorialOk();
    /// The skip button: the click, then the help ends at once.
    void skipTutorial();
    /// Shows the next page, or ends the help after the last one, without a click: the level's
    /// opening call, which no button makes.
    void nextPage();

  protected:
    void awake() override;

  private:
    void endTutorial();
};

}  // namespace game
