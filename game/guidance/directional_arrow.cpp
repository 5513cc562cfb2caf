#include "game/guidance/directional_arrow.h"

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

void Directional_Arrow::update() {
    const char* tag = "finishline";
    if (pickupon) {
        // Until the passenger's spot shows, the arrow must not swing to the finish early.
        if (!world().findWithTag("Parking")) return;
        tag = "Parking";
    }
    if (const engine::GameObject* target = world().findWithTag(tag)) {
        transform().lookAt(target->transform().position());
    }
}

}  // namespace game
