/*
 * Turns the car's contacts into calls on the level controller, chosen by the other object's tag.
 */
#include "game/level/show_gas_btn.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/level/game_manager.h"
#include "game/level/level_ui.h"

namespace game {

void ShowGasBtn::start() {
    if (!gm) gm = world().findObjectOfType<GameManager>();
}

void ShowGasBtn::onTriggerEnter(engine::GameObject& other) {
    if (other.tag() == "ShowAddFuelBtn" && gm) ui::show(gm->AddFuelBtn, true);
}

void ShowGasBtn::onTriggerExit(engine::GameObject& other) {
    if (other.tag() == "ShowAddFuelBtn" && gm) ui::show(gm->AddFuelBtn, false);
}

void ShowGasBtn::onCollisionEnter(engine::GameObject& other) {
    // With no controller the traffic car also keeps its tag, so that hit is not used up.
    if (other.tag() != "TrafficCar" || !gm) return;
    gm->DemageBarFn();
    other.setTag("Untagged");  // each traffic car wears the player's car down once
}

}  // namespace game
