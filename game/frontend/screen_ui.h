#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace game::screen {

// Null-tolerant switches for the front end's screens: a scene may leave a field empty, and a
// target may be gone.

inline void show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.get()) live->setActive(shown);
}
template <class T>
void showObjectOf(const engine::Ref<T>& component, bool shown) {
    if (T* live = component.get()) live->gameObject().setActive(shown);
}
inline void enable(const engine::Ref<engine::Canvas>& canvas, bool enabled) {
    if (engine::Canvas* live = canvas.get()) live->setEnabled(enabled);
}
inline void setText(const engine::Ref<engine::Text>& text, const std::string& content) {
    if (engine::Text* live = text.get()) live->text = content;
}
/// Plays `clip` once on the audio source of `holder`, at `volume`.
inline void playClick(const engine::Ref<engine::GameObject>& holder,
                      const engine::AudioClipRef& clip, float volume) {
    engine::GameObject* live = holder.get();
    if (!live || !clip) return;
    if (auto* source = live->getComponent<engine::AudioSource>()) source->playOneShot(clip, volume);
}

}  // namespace game::screen
