#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// The scene "Loading": loads `levelName` in the background and shows how far it has come.
class loadingscene : public engine::Component {
  public:
    /// The loading panel, hidden once the load is done.
    engine::Ref<engine::GameObject> loadobj;
    /// Carries the bar image whose fill shows the progress.
    engine::Ref<engine::GameObject> loadingBarFiller;
    std::string levelName = "Enter Scene Name";
    /// The store identifier of the makers' other game.
    std::string promoPackageId;

    void PromoGame();

  protected:
    void start() override;

  private:
    engine::TimedSequence load();
};

}  // namespace game
