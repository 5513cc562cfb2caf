#pragma once

#include "engine/scene/scene.h"

namespace scenes {

/// The level scene "MainScene" of both modes: the city with traffic, the seven garage cars and
/// the story cars, every level's start, pick-up and finish, the cameras, the heads-up display,
/// the driving controls, the popups and the level controller that runs them.
void buildMainScene(engine::Scene& scene);

}  // namespace scenes
