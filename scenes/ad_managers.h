#pragma once

#include "engine/scene/scene.h"

namespace scenes {

/// The two ad managers with the game's ad units. Every scene that shows ads builds them: the
/// first pair to wake survives every load, and a later pair removes itself.
void buildAdManagers(engine::Scene& scene);

}  // namespace scenes
