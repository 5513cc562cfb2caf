#pragma once

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"

namespace scenes {

/// The game's logo drawn in the interface: a yellow cab at the kerb under the name "CURBSIDE",
/// centred at `position` (reference pixels from the parent's centre); `scale` 1 is 560 × 300.
engine::GameObject& buildGameLogo(engine::GameObject& parent, glm::vec2 position, float scale);

/// A root canvas filled with the night-blue backdrop the front end's own screens share.
engine::GameObject& backdropCanvas(engine::Scene& scene, const char* name, int sortOrder);

}  // namespace scenes
