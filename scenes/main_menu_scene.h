#pragma once

#include "engine/scene/scene.h"

namespace scenes {

/// "MainMenu": the privacy consent, the loading canvas ("LoadingCanvas") and the menu itself
/// ("maincanvas", the main screen) over a slowly turning view of the city. The main screen's
/// right-hand column (from x = 900 of the 1280 × 720 layout) is left free for the rewards.
void buildMainMenuScene(engine::Scene& scene);

}  // namespace scenes
