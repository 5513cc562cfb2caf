#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace game {

/// The main menu's loading canvas (the component's own object): a bar that fills in three
/// timed spurts, then gives way to the menu's canvas.
class loadinBarMainMenu : public engine::Component {
  public:
    engine::Ref<engine::Image> loadingBar;
    /// The bar is moving (a fifth of its length per second of game time).
    bool loadprogess = false;
    engine::Ref<engine::Canvas> mainMenu;
    /// The store identifier of the makers' other game.
    std::string promoPackageId;

    void PromoGame();

  protected:
    void onEnable() override;
    void lateUpdate() override;

  private:
    engine::TimedSequence load();

    bool m_begun = false;
};

}  // namespace game
