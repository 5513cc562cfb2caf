#pragma once

#include "engine/scene/world.h"

namespace game {

/// Pays everything a watched rewarded video was asked for: the free-coin flag (+10 coins), the
/// garage's "player" key (+100 coins) and a level skip ("skplvl"), in that order. One video can
/// pay several; what is not set is left alone. Game thread only.
void grantVideoReward(engine::World& world);

}  // namespace game
