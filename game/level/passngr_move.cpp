#include "game/level/passngr_move.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "game/guidance/directional_arrow.h"
#include "game/level/box_detect.h"
#include "game/level/game_manager.h"
#include "game/level/level_ui.h"
#include "game/state/chosen_car.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"
#include "kits/minimap/minimap.h"

namespace game {

using ui::enable;
using ui::entry;
using ui::show;

void passngrMove::start() {
    gm = world().findObjectOfType<GameManager>();
    const SavedState saved = SavedState::of(world());
    Mode = saved.getInt(keys::kStoryMode);
    storylevel = saved.getInt(keys::kStoryLevel);
}

void passngrMove::onTriggerEnter(engine::GameObject& other) {
    if (other.compareTag("startFalse")) pasgrmove();
}

void passngrMove::restoreDrivingView(GameManager& g) {
    show(entry(g.AnimCamera, chosenCar), false);
    if (keys::isStoryMode(Mode)) {
        show(entry(g.AnimCameraStory, storylevel), false);
        show(entry(g.InplayerStory, storylevel), true);
        show(entry(g.DirArrowStory, storylevel), true);
    }
    if (engine::Camera* main = g.MainCamera.get()) main->gameObject().setActive(true);
    show(entry(g.DirArrow, chosenCar), true);
    enable(g.othercanvas, true);
    enable(g.MainCanvas, true);
    enable(g.ControlCanvas, true);
    enable(g.MinimappCanvas, true);
}

void passngrMove::pasgrmove() {
    GameManager* g = gm.get();
    if (m_boarded || !g) return;
    // The run has ended while the passenger walked: the outcome holds the car and owns the
    // screen, so nothing here may drive it out from behind the popup.
    if (g->runState() == RunState::Failed || g->runState() == RunState::Won) return;
    m_boarded = true;
    const int car = chosenCar;
    if (keys::isStoryMode(Mode)) {
        show(entry(g->Endposition, storylevel), false);
        restoreDrivingView(*g);
    } else {
        show(entry(g->Stars, g->level), false);
        if (car == 0 || car == 1) {
            if (static_cast<size_t>(car) < g->dooropen.size()) {
                if (engine::Animator* door = g->dooropen[static_cast<size_t>(car)].get())
                    door->setBool("DoorOpen", false);
            }
        }
        restoreDrivingView(*g);
        if (engine::GameObject* arrow = entry(g->DirArrow, car)) {
            if (auto* guide = arrow->getComponent<Directional_Arrow>()) guide->pickupon = false;
        }
    }
    // The garage's car goes free; a story car waits for its level's pick-up scene.
    if (engine::GameObject* held = entry(g->Player, car)) {
        if (auto* body = held->getComponent<engine::Rigidbody>())
            body->setConstraints(engine::constraints::kNone);
    }
    if (g->runState() == RunState::Running) g->controlon();
    if (g->audioSource && g->checksound)
        g->audioSource->playOneShot(g->checksound, GameManager::kCheckSoundVolume);
    g->dailogFn();

    // The pick-up is done: it stops being where the run heads for, so that everything that
    // follows "Parking" (the autopilot as well as the arrow) turns to the finish, and the
    // passenger, now seated, leaves the pavement.
    if (engine::GameObject* zone = gameObject().parent(); zone && zone->getComponent<BoxDetect>()) {
        zone->setTag("Untagged");
        // Nobody waits there any more: its beacon, its pointer and its minimap dot go too.
        for (const auto& child : zone->children()) {
            if (child.get() != &gameObject()) child->setActive(false);
        }
        ui::enableComponent<kits::MinimapMarker>(zone, false);
    }
    gameObject().setActive(false);
}

}  // namespace game
