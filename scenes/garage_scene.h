#pragma once

#include "engine/scene/scene.h"

namespace scenes {

/// The garage "inapppurchase": the choice of mode, then the seven cars turning one at a time
/// on a lit stand, with their prices, the purchase and the way on to the level selection.
void buildGarageScene(engine::Scene& scene);

}  // namespace scenes
