#include "kits/ads/ad_networks.h"

#include "kits/ads/fallback_ad_network.h"
#include "kits/ads/mobile_ads_sdk.h"

namespace kits::ads {

void addAdNetworks(engine::Engine& engine) {
    engine::World& world = engine.world();
    auto& settings = world.addSystem<AdSettings>();
    auto* sdk = &world.addSystem<MobileAdsSdk>(world, settings);
    auto* fallback = &world.addSystem<FallbackAdNetwork>(world, settings);
    engine.addServiceHook([sdk, fallback](double realSeconds) {
        sdk->advanceTo(realSeconds);
        fallback->advanceTo(realSeconds);
    });
    engine.setCoveredCheck([sdk, fallback] { return sdk->showing() || fallback->showing(); });
}

}  // namespace kits::ads
