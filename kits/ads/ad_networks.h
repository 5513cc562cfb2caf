#pragma once

#include <optional>

#include "engine/app/engine.h"
#include "kits/ads/fallback_ad_network.h"
#include "kits/ads/mobile_ads_sdk.h"

namespace kits::ads {

/// Adds the two simulated ad networks and their settings to `engine`: they catch up with the
/// real clock at the start of every frame, and while either shows a full-screen ad the game's
/// frames stand still behind it. The automation driver gets its `ads` command.
void addAdNetworks(engine::Engine& engine);

/// The full-screen ad on screen, of either network, if any.
std::optional<ShowingAd> fullScreenAd(const MobileAdsSdk& sdk, const FallbackAdNetwork& fallback);

}  // namespace kits::ads
