#pragma once

#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game::ui {

// Small null-tolerant switches for scene objects the level's scene may leave out (or that are
// gone).

using ObjectRef = engine::Ref<engine::GameObject>;

inline void show(ObjectRef object, bool shown) {
    if (engine::GameObject* live = object.get()) live->setActive(shown);
}
inline void enable(engine::Ref<engine::Canvas> canvas, bool enabled) {
    if (engine::Canvas* live = canvas.get()) live->setEnabled(enabled);
}
inline void setText(engine::Ref<engine::Text> text, const std::string& content) {
    if (engine::Text* live = text.get()) live->text = content;
}
/// Switches a control's look and press together: its button and every graphic in its subtree.
void enableControl(ObjectRef control, bool enabled);
/// Switches the interactivity of the canvas group on `object`.
void setInteractable(ObjectRef object, bool interactable);
/// Enables or disables the first component of type T on `object`.
template <class T>
void enableComponent(ObjectRef object, bool enabled) {
    engine::GameObject* live = object.get();
    if (!live) return;
    if (auto* component = live->getComponent<T>()) component->setEnabled(enabled);
}
/// Shows or hides every object of a list.
template <class List>
void showAll(const List& objects, bool shown) {
    for (const ObjectRef& object : objects) show(object, shown);
}
/// The entry `index` of a list, or null when the index lies outside it or is gone.
template <class List>
engine::GameObject* entry(const List& objects, int index) {
    if (index < 0 || static_cast<size_t>(index) >= objects.size()) return nullptr;
    return objects[static_cast<size_t>(index)].get();
}

}  // namespace game::ui
