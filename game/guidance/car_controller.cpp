/*
 * Switches the arrow object off once at start, if one is set.
 */
#include "game/guidance/car_controller.h"

namespace game {

void CarController::start() {
    if (engine::GameObject* arrow = Arrow.get()) arrow->setActive(false);
}

}  // namespace game
