/*
 * Gives an engine its analytics system, built with the optional data folder, then its ad networks.
 */
#include "app/game_systems.h"

#include "kits/ads/ad_networks.h"
#include "kits/analytics/analytics.h"

namespace curbside {

void addGameSystems(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir) {
    engine.world().addSystem<kits::Analytics>(engine.world(), dataDir);
    kits::ads::addAdNetworks(engine);
}

}  // namespace curbside
