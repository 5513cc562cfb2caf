/*
 * Turns the object towards its destination every update and leaves the rotation alone when there
 * is none; the counter has no part in the turning.
 */
#include "game/guidance/look_at_checks.h"

#include "engine/scene/transform.h"

namespace game {

void lookAtChecks::target(int t) {
    s += t;
}

void lookAtChecks::start() {
    s = 0;
}

void lookAtChecks::update() {
    if (const engine::GameObject* to = destination.get()) {
        transform().lookAt(to->transform().position());
    }
}

}  // namespace game
