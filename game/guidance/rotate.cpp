/*
 * Scales the turn by frame time: y = 2 at speed 15 over 0.02 seconds gives 0.6 degrees about y.
 */
#include "game/guidance/rotate.h"

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

void rotate::update() {
    const float step = rotatespeed * world().time().deltaTime();
    transform().rotate(
        glm::vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)} * step);
}

}  // namespace game
