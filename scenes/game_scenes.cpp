#include "scenes/game_scenes.h"

#include "engine/scene/automation.h"
#include "game/ads/reward_probes.h"
#include "game/frontend/frontend_probes.h"
#include "game/frontend/frontend_reflection.h"
#include "game/level/level_probes.h"
#include "game/state/progress_repair.h"
#include "game/state/state_reflection.h"
#include "kits/ads/ad_networks.h"
#include "kits/analytics/analytics.h"
#include "kits/vehicle/vehicle_automation.h"
#include "scenes/boot_scenes.h"
#include "scenes/bot_errands.h"
#include "scenes/garage_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/main_menu_rewards.h"
#include "scenes/main_menu_scene.h"
#include "scenes/main_scene.h"
#include "scenes/sandbox_scene.h"

namespace scenes {

void addGameSystems(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir) {
    // The save as the engine opened it, before any scene reads it.
    game::SavedState saved(engine.store());
    game::repairSavedProgress(saved);
    engine.world().addSystem<kits::Analytics>(engine.world(), dataDir);
    kits::addAnalyticsCommands(engine.automation());
    kits::ads::addAdNetworks(engine);
    // The guidance arrow points at the passenger's pick-up spot while there is one, else at the
    // finish: where the driver's autopilot heads too, by way of a fuel stop when the tank is low.
    kits::addVehicleAutomation(engine.automation(), {"Parking", "finishline"}, levelErrands());
}

namespace {

// What tools reach of the game's components by name, kept by the world's automation system so
// that it lives as long as the world's commands. A world without one has no driver to serve.
void registerGameReflection(engine::World& world) {
    auto* automation = world.system<engine::Automation>();
    if (!automation) return;
    engine::Reflection& reflection = automation->reflection();
    game::registerLevelProbes(reflection);
    game::registerRewardProbes(reflection);
    game::registerStateOperations(reflection);
    game::registerFrontendReflection(reflection);
    game::registerFrontendProbes(reflection);
}

}  // namespace

void registerGameScenes(engine::World& world) {
    registerGameReflection(world);
    world.registerScene("Sandbox", buildSandbox);
    world.registerScene("Splash", buildSplashScene);
    world.registerScene("EmptyScene", buildEmptyScene);
    world.registerScene("MainMenu", buildMainMenuScene);
    world.registerScene("Loading", buildLoadingScene);
    world.registerScene("MainScene", buildMainScene);
    world.registerScene("inapppurchase", buildGarageScene);
    world.registerScene("crazylevelscene", buildLevelSelectionScene);
    world.registerScene("RewardsPreview", buildRewardsPreview);
    world.setFirstScene("Splash");
}

}  // namespace scenes
