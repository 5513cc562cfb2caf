#pragma once

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace scenes {

// Pieces the front end's screens share, in one look with the rest of the interface.

/// The coin balance at the top right, under the banner: a coin and the number beside it.
/// Returns the number's text.
engine::Text& buildCoinCounter(engine::GameObject& canvas);
/// A padlock drawn `size` pixels high at `at`, in `color`, its holes in `hole`; object
/// "Padlock".
engine::GameObject& buildPadlock(engine::GameObject& parent, glm::vec2 at, float size,
                                 glm::vec4 color, glm::vec4 hole);

}  // namespace scenes
