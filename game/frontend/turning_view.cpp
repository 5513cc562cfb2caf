/*
 * Carries the object round the vertical axis through centre by real frame time, then aims it from
 * its new position.
 */
#include "game/frontend/turning_view.h"

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

void TurningView::update() {
    transform().rotateAround(centre, {0.0f, 1.0f, 0.0f},
                             degreesPerSecond * world().time().unscaledDeltaTime());
    transform().lookAt(centre);
}

}  // namespace game
