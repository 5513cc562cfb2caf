/*
 * Checks the parent canvas once a frame; where no canvas is found, the target is shown at once.
 */
#include "game/ads/show_when_drawn.h"

#include "engine/ui/canvas.h"

namespace game {

void ShowWhenDrawn::update() {
    const auto* canvas = gameObject().getComponentInParent<engine::Canvas>();
    if (canvas && !canvas->enabled()) return;
    if (engine::GameObject* shown = target.get()) shown->setActive(true);
    setEnabled(false);
}

}  // namespace game
