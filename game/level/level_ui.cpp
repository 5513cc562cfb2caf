#include "game/level/level_ui.h"

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace game::ui {
namespace {

void enableGraphics(engine::GameObject& object, bool enabled) {
    for (auto* graphic : object.getComponents<engine::Graphic>()) graphic->setEnabled(enabled);
    for (const auto& child : object.children()) enableGraphics(*child, enabled);
}

}  // namespace

void enableControl(engine::GameObject* control, bool enabled) {
    if (!control) return;
    if (auto* button = control->getComponent<engine::Button>()) button->setEnabled(enabled);
    enableGraphics(*control, enabled);
}

void setInteractable(engine::GameObject* object, bool interactable) {
    if (!object) return;
    if (auto* group = object->getComponent<engine::CanvasGroup>())
        group->interactable = interactable;
}

}  // namespace game::ui
