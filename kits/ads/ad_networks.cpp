/*
 * Puts both networks, their overlay and the ads command into the engine. The settings come first
 * because both networks keep a reference to them, and the overlay comes last because it refers to
 * both networks. Each frame's hook advances the networks before refreshing the overlay, which
 * reads their state.
 */
#include "kits/ads/ad_networks.h"

#include "kits/ads/ad_commands.h"
#include "kits/ads/ad_overlay.h"
#include "kits/ads/fallback_ad_network.h"
#include "kits/ads/mobile_ads_sdk.h"

namespace kits::ads {
namespace {

// Keeps the overlay as long as the world that draws it.
struct AdOverlayHolder : engine::WorldSystem {
    AdOverlayHolder(engine::World& world, MobileAdsSdk& sdk, FallbackAdNetwork& fallback)
        : overlay(world, sdk, fallback) {}
    AdOverlay overlay;
};

}  // namespace

std::optional<ShowingAd> fullScreenAd(const MobileAdsSdk& sdk, const FallbackAdNetwork& fallback) {
    if (auto ad = sdk.showing()) return ad;
    if (auto placement = fallback.showing()) {
        // The fallback knows only placement names, so the kind is derived: "rewardedVideo" is
        // rewarded, and another name such as "video" counts as an interstitial.
        return ShowingAd{"fallback", *placement == "rewardedVideo" ? "rewarded" : "interstitial",
                         *placement};
    }
    return std::nullopt;
}

void addAdNetworks(engine::Engine& engine) {
    engine::World& world = engine.world();
    auto& settings = world.addSystem<AdSettings>();
    auto* sdk = &world.addSystem<MobileAdsSdk>(world, settings);
    auto* fallback = &world.addSystem<FallbackAdNetwork>(world, settings);
    auto* overlay = &world.addSystem<AdOverlayHolder>(world, *sdk, *fallback).overlay;
    engine.addServiceHook([sdk, fallback, overlay](double realSeconds) {
        sdk->advanceTo(realSeconds);
        fallback->advanceTo(realSeconds);
        overlay->refresh(realSeconds);
    });
    // Asked afresh on each check, so the game is uncovered as soon as neither network shows an ad.
    engine.setCoveredCheck([sdk, fallback] { return fullScreenAd(*sdk, *fallback).has_value(); });
    addAdCommands(engine.automation());
}

}  // namespace kits::ads
