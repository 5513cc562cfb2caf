#include "scenes/game_scenes.h"

#include "kits/vehicle/vehicle_probes.h"
#include "scenes/sandbox_scene.h"

namespace scenes {

void registerGameScenes(engine::World& world) {
    kits::registerVehicleProbes();
    world.registerScene("Sandbox", buildSandbox);
    // Until the front end exists, the game starts in the sandbox city.
    world.setFirstScene("Sandbox");
}

}  // namespace scenes
