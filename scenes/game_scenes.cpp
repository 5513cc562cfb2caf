#include "scenes/game_scenes.h"

#include "game/level/level_probes.h"
#include "kits/ads/ad_networks.h"
#include "kits/analytics/analytics.h"
#include "kits/vehicle/vehicle_probes.h"
#include "scenes/main_scene.h"
#include "scenes/sandbox_scene.h"

namespace scenes {

void addGameSystems(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir) {
    engine.world().addSystem<kits::Analytics>(engine.world(), dataDir);
    kits::ads::addAdNetworks(engine);
}

void registerGameScenes(engine::World& world) {
    kits::registerVehicleProbes();
    game::registerLevelProbes();
    world.registerScene("Sandbox", buildSandbox);
    world.registerScene("MainScene", buildMainScene);
    // Until the front end exists, the game starts in the level scene.
    world.setFirstScene("MainScene");
}

}  // namespace scenes
