#include "scenes/bot_errands.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "game/level/course_zones.h"
#include "game/level/game_manager.h"

namespace scenes {
namespace {

// Below this share of a tank the bot goes for fuel: enough to reach a stop across the city.
constexpr float kLowFuel = 0.3f;

game::GameManager* runningLevel(engine::World& world) {
    // The level controller of the loaded level scene, if it is this world's: looked up through
    // its handle, as searching the scene every frame would walk the whole city.
    game::GameManager* gm = game::GameManager::inst.get();
    const bool here = gm && &gm->world() == &world;
    return here && gm->runState() == game::RunState::Running ? gm : nullptr;
}

std::vector<kits::KeepOut> failureZones(engine::World& world) {
    std::vector<kits::KeepOut> boxes;
    for (auto* zone : world.findObjectsOfType<game::Failurecollider>()) {
        const auto* box = zone->gameObject().getComponent<engine::BoxCollider>();
        if (!box || !box->enabled()) continue;
        const auto& at = zone->transform();
        boxes.push_back({at.position() + at.rotation() * (box->center * at.lossyScale()),
                         box->size * at.lossyScale() * 0.5f, at.rotation()});
    }
    return boxes;
}

}  // namespace

kits::AutopilotErrands levelErrands() {
    kits::AutopilotErrands errands;
    errands.keepOuts = failureZones;
    errands.fuelStopTag = "ShowAddFuelBtn";
    errands.lowOnFuel = [](engine::World& world) {
        game::GameManager* gm = runningLevel(world);
        const engine::Image* tank = gm ? gm->FuelBar.get() : nullptr;
        return tank && tank->fillAmount() < kLowFuel;
    };
    errands.refuel = [](engine::World& world) {
        game::GameManager* gm = runningLevel(world);
        if (!gm) return;
        // The stop offers the fuel with its button; the bot takes it as a player's press does.
        if (engine::GameObject* offer = gm->AddFuelBtn.get(); offer && offer->activeInHierarchy())
            gm->AddingFuelFn();
    };
    return errands;
}

}  // namespace scenes
