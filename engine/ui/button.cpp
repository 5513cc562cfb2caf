/*
 * Matches bindings by name for tools and runs their calls on a press; SetActive targets are held
 * by Ref, so a destroyed one is logged instead of called.
 */
#include "engine/ui/button.h"

#include <cassert>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

bool ButtonBinding::matches(std::string_view handler, std::optional<int> arg) const {
    // Without `arg`, a binding matches whatever its argument is; with one, a binding that has none
    // fails.
    if (arg && argument != arg) return false;
    if (handler == operation) return true;
    // The length test comes first: it keeps the index in range and stops class and operation from
    // overlapping, as in 11 + 1 + 7 = 19 for "GameManager.startok".
    return handler.size() == className.size() + 1 + operation.size() &&
           handler.starts_with(className) && handler[className.size()] == '.' &&
           handler.ends_with(operation);
}

void Button::bindSetActive(GameObject& object, bool active) {
    checkSameScene(object);
    Ref<GameObject> target(object);
    add({"GameObject", "SetActive", active ? 1 : 0, [target, active] {
             if (GameObject* live = target.get()) {
                 live->setActive(active);
             } else {
                 targetGone("SetActive");
             }
         }});
}

void Button::checkSameScene([[maybe_unused]] const GameObject& target) const {
    assert(&target.scene() == &gameObject().scene() ||
           &target.scene() == &target.world().persistentScene());
}

void Button::targetGone(std::string_view operation) {
    log().warning("ui", "button press on " + std::string(operation) + ": its target is gone");
}

void Button::click() {
    // Copy: a handler may rebind or destroy this button's scene entries.
    const auto bindings = m_bindings;
    for (const ButtonBinding& binding : bindings) binding.call();
}

}  // namespace engine
