#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace scenes {

/// Adds the coin rewards to a screen: the seven-day calendar (`panell` and its button
/// `dailybtn`), the free-coin button (`FreeCoins/freeCoin`) with its cooldown indicator, the
/// timed reward's claim screen (`timescripit`), their popups and the coin burst, in the right
/// -hand column of the 1280×720 layout (x ≥ 900). `screen` is the full-screen object they work
/// on: they start the first frame its canvas draws (not behind a loading screen), and the
/// calendar opens by itself the first time ever.
/// The timed reward (`TimeReward`) is a root object of `screen`'s scene that survives loads.
void addRewardsStrip(engine::GameObject& screen);

/// "RewardsPreview": the rewards strip on a plain screen with the ad managers, to try them
/// without the rest of the menu.
void buildRewardsPreview(engine::Scene& scene);

}  // namespace scenes
