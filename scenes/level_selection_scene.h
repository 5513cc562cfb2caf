#pragma once

#include "engine/scene/scene.h"

namespace scenes {

/// The level selection "crazylevelscene": ten level buttons, open ones in their colours and the
/// newest pointed out, locked ones grey with a padlock; the skip video and the way back.
void buildLevelSelectionScene(engine::Scene& scene);

}  // namespace scenes
