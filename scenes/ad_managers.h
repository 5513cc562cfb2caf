#pragma once

#include "engine/scene/scene.h"

namespace scenes {

/// The two ad managers with the game's ad units. Every scene that shows ads builds them; the
/// first ones made survive every load and later copies remove themselves.
void buildAdManagers(engine::Scene& scene);

}  // namespace scenes
