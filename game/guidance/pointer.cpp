/*
 * Eases the object towards temp every frame, while a call that renews itself swaps temp between
 * the two positions.
 */
#include "game/guidance/pointer.h"

#include <algorithm>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

namespace {
constexpr float kHalfBob = 0.5f;  // seconds of scaled time between turns
}

void Pointer::start() {
    temp = finalPosition;
    invoke(&Pointer::ResetPosition, kHalfBob);
}

void Pointer::ResetPosition() {
    temp = isUp ? finalPosition : initPosition;
    isUp = !isUp;
    invoke(&Pointer::ResetPosition, kHalfBob);
}

void Pointer::update() {
    // The step is the frame time's share of the remaining gap: 0.02 seconds covers 2% of it. The
    // cap at 1 keeps a very long frame from overshooting temp.
    const float fraction = std::min(world().time().deltaTime(), 1.0f);
    const glm::vec3 at = transform().localPosition();
    transform().setLocalPosition(at + (temp - at) * fraction);
}

}  // namespace game
