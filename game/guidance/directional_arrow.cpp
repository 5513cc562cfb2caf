/*
 * Each frame pickupon decides the tag, targetWithTag resolves it through a kept reference, and the
 * arrow turns to the object's current position, so a moving target is followed.
 */
#include "game/guidance/directional_arrow.h"

#include <string_view>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

engine::GameObject* Directional_Arrow::targetWithTag(const char* tag) {
    engine::Ref<engine::GameObject>& kept =
        std::string_view{tag} == "Parking" ? m_parking : m_finish;
    engine::GameObject* found = kept.get();
    if (!found || !found->activeInHierarchy() || found->tag() != tag) {
        found = world().findWithTag(tag);
        // A failed search stores null, so the next call searches again until an object with the
        // tag turns up.
        kept = found;
    }
    return found;
}

void Directional_Arrow::update() {
    const char* tag = "finishline";
    if (pickupon) {
        // Until the passenger's spot shows, the arrow must not swing to the finish early.
        if (!targetWithTag("Parking")) return;
        tag = "Parking";
    }
    if (const engine::GameObject* target = targetWithTag(tag)) {
        transform().lookAt(target->transform().position());
    }
}

}  // namespace game
