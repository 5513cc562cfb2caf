#pragma once

#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game::ui {

// Small null-tolerant switches for scene objects the level's scene may leave out.

inline void show(engine::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}
inline void enable(engine::Canvas* canvas, bool enabled) {
    if (canvas) canvas->setEnabled(enabled);
}
inline void setText(engine::Text* text, const std::string& content) {
    if (text) text->text = content;
}
/// Switches a control's look and press together: its button and every graphic in its subtree.
void enableControl(engine::GameObject* control, bool enabled);
/// Switches the interactivity of the canvas group on `object`.
void setInteractable(engine::GameObject* object, bool interactable);
/// Enables or disables the first component of type T on `object`.
template <class T>
void enableComponent(engine::GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* component = object->getComponent<T>()) component->setEnabled(enabled);
}
/// Shows or hides every object of a list.
template <class List>
void showAll(const List& objects, bool shown) {
    for (engine::GameObject* object : objects) show(object, shown);
}
/// The entry `index` of a list, or null when the index lies outside it.
template <class List>
engine::GameObject* entry(const List& objects, int index) {
    if (index < 0 || static_cast<size_t>(index) >= objects.size()) return nullptr;
    return objects[static_cast<size_t>(index)];
}

}  // namespace game::ui
