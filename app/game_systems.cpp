#include "app/game_systems.h"

#include "kits/ads/mobile_ads_sdk.h"
#include "kits/analytics/analytics.h"

namespace curbside {

void addGameSystems(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir) {
    engine::World& world = engine.world();
    world.addSystem<kits::Analytics>(world, dataDir);
    auto& adSettings = world.addSystem<kits::ads::AdSettings>();
    auto* sdk = &world.addSystem<kits::ads::MobileAdsSdk>(world, adSettings);
    engine.addServiceHook([sdk](double realSeconds) { sdk->advanceTo(realSeconds); });
}

}  // namespace curbside
