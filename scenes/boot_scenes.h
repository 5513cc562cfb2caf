#pragma once

#include "engine/scene/scene.h"

namespace scenes {

/// The scene the game starts in: the logo for five seconds, then the main menu.
void buildSplashScene(engine::Scene& scene);
/// "EmptyScene": a pass-through to the main menu that shows the top banner on the way.
void buildEmptyScene(engine::Scene& scene);
/// "Loading": loads the level scene "MainScene" in the background behind a progress bar.
void buildLoadingScene(engine::Scene& scene);

}  // namespace scenes
