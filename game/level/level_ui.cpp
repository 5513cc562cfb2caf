/*
 * Holds the switches that need the button and graphic types; a reference whose object is gone is
 * skipped.
 */
#include "game/level/level_ui.h"

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace game::ui {
namespace {

// Walks the whole subtree depth first, because a control's label and icon may sit on child objects
// and would otherwise stay visible.
void enableGraphics(engine::GameObject& object, bool enabled) {
    for (auto* graphic : object.getComponents<engine::Graphic>()) graphic->setEnabled(enabled);
    for (const auto& child : object.children()) enableGraphics(*child, enabled);
}

}  // namespace

void enableControl(ObjectRef object, bool enabled) {
    engine::GameObject* control = object.get();
    if (!control) return;
    if (auto* button = control->getComponent<engine::Button>()) button->setEnabled(enabled);
    enableGraphics(*control, enabled);
}

void setInteractable(ObjectRef target, bool interactable) {
    engine::GameObject* object = target.get();
    if (!object) return;
    if (auto* group = object->getComponent<engine::CanvasGroup>())
        group->interactable = interactable;
}

}  // namespace game::ui
