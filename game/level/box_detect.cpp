#include "game/level/box_detect.h"

#include <algorithm>
#include <array>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "game/guidance/directional_arrow.h"
#include "game/guidance/move_to.h"
#include "game/level/game_manager.h"
#include "game/level/inner_car.h"
#include "game/level/level_ui.h"
#include "game/level/passngr_move.h"
#include "game/state/chosen_car.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"
#include "kits/minimap/minimap.h"
#include "kits/vehicle/car.h"

namespace game {

using ui::enable;
using ui::entry;
using ui::show;

namespace {

void freeze(engine::GameObject* car) {
    if (!car) return;
    if (auto* body = car->getComponent<engine::Rigidbody>())
        body->setConstraints(engine::constraints::kFreezeAll);
}

// Minimap kits draw a marker only while it is shown; the pick-up stops both.
kits::MinimapMarker* starMarker(const GameManager& g) {
    engine::GameObject* star = entry(g.Stars, g.level);
    return star ? star->getComponent<kits::MinimapMarker>() : nullptr;
}

}  // namespace

engine::GameObject* BoxDetect::passenger() const {
    return gameObject().childCount() > 0 ? gameObject().child(0) : nullptr;
}

void BoxDetect::start() {
    const SavedState saved = SavedState::of(world());
    Mode = saved.getInt(keys::kStoryMode);
    storylevel = saved.getInt(keys::kStoryLevel);
    gm = world().findObjectOfType<GameManager>();
    if (engine::Image* splash = splashimage.get()) splash->crossFadeAlpha(0.0f, 0.0f, false);
    const GameManager* g = gm.get();
    const bool empty =
        std::all_of(Inplayer.begin(), Inplayer.end(), [](const auto& model) { return !model; });
    if (g && empty) {
        if (engine::GameObject* car = entry(g->Player, chosenCar)) {
            if (const auto* seats = car->getComponent<InnerCar>()) Inplayer = seats->Inplayer;
        }
    }
}

void BoxDetect::screenfadeout() {
    engine::Image* splash = splashimage.get();
    if (!splash) return;
    splash->gameObject().setActive(true);
    // Beyond 1 the image is simply opaque: it holds fully dark for longer before the way back.
    splash->crossFadeAlpha(5.0f, 1.0f, false);
    invoke(&BoxDetect::screenfadeout2, 0.5f);
}

void BoxDetect::screenfadeout2() {
    engine::Image* splash = splashimage.get();
    if (!splash) return;
    splash->crossFadeAlpha(0.0f, 1.5f, false);
    splash->gameObject().setActive(false);
}

void BoxDetect::onTriggerEnter(engine::GameObject& other) {
    // Only a driven car picks up: traffic never carries the player's tag, but one that took it
    // would still have no passenger to ask for.
    if (other.compareTag("Player") && other.getComponent<kits::Car>() && !m_pickedUp) {
        if (keys::isStoryMode(Mode) && storylevel >= 0 && storylevel <= 3) {
            startSequence(waitForStory(storylevel));
        }
        startSequence(waitforpickUP());
    }
    if (other.compareTag("PickUps")) clearArrowPickup();
    if (other.compareTag("Parking")) clearArrowPickup();
}

void BoxDetect::clearArrowPickup() {
    const GameManager* g = gm.get();
    if (!g) return;
    if (engine::GameObject* arrow = entry(g->DirArrow, chosenCar)) {
        if (auto* guide = arrow->getComponent<Directional_Arrow>()) guide->pickupon = false;
    }
}

void BoxDetect::showSeated() {
    const GameManager* g = GameManager::inst.get();
    if (!g) return;
    if (const int seated = InnerCar::seatedFor(g->level); seated >= 0)
        InnerCar::showOnly(Inplayer, seated);
}

engine::TimedSequence BoxDetect::waitforpickUP() {
    m_pickedUp = true;
    GameManager* g = gm.get();
    if (!g) co_return;
    const int car = chosenCar;
    const bool story = keys::isStoryMode(Mode);
    for (const auto& each : story ? g->vehicle : g->Player) {
        if (engine::GameObject* tagged = each.get()) tagged->setTag("CAR");
    }
    freeze(entry(g->Player, car));
    ui::enableComponent<engine::BoxCollider>(&gameObject(), false);
    engine::GameObject* walker = passenger();
    ui::enableComponent<engine::CapsuleCollider>(walker, true);
    show(entry(g->AnimCamera, car), true);
    if (story) {
        show(entry(g->AnimCameraStory, storylevel), true);
        show(entry(g->DirArrowStory, storylevel), false);
    }
    if (engine::Camera* main = g->MainCamera.get()) main->gameObject().setActive(false);
    show(entry(g->DirArrow, car), false);
    enable(g->othercanvas, false);
    enable(g->MainCanvas, false);
    enable(g->ControlCanvas, false);
    enable(g->MinimappCanvas, false);

    const auto walk = [walker] {
        ui::enableComponent<MoveTo>(walker, true);
        if (walker) {
            if (auto* animator = walker->getComponent<engine::Animator>())
                animator->setBool("run", true);
        }
    };
    float waited = 0.0f;
    if (!story) {
        walk();
        co_await engine::seconds(3.0f);
        showSeated();
        co_await engine::seconds(1.5f);
        waited = 4.5f;
    } else {
        if (storylevel == 0) walk();
        co_await engine::seconds(1.5f);
        waited = 1.5f;
    }

    // The sequence may resume after the level controller has gone with its scene.
    g = gm.get();
    if (!g) co_return;
    // A passenger already in (a car stopped right at the door) needs no door opened behind them.
    // Looked up again: nothing from before a wait is trusted after it.
    engine::GameObject* waiting = passenger();
    const auto* boarding = waiting ? waiting->getComponent<passngrMove>() : nullptr;
    if ((car == 0 || car == 1) && !(boarding && boarding->boarded())) {
        if (static_cast<size_t>(car) < g->dooropen.size()) {
            if (engine::Animator* door = g->dooropen[static_cast<size_t>(car)].get())
                door->setBool("DoorOpen", true);
        }
    }
    clearArrowPickup();
    ui::enableComponent<engine::BoxCollider>(&gameObject(), false);
    if (auto* marker = starMarker(*g)) marker->showMarker = false;
    co_await engine::seconds(0.003f);
    g = gm.get();
    if (!g) co_return;
    if (auto* marker = starMarker(*g)) marker->setEnabled(false);

    // A passenger who cannot reach the door (a path blocked, a car stopped across the zone's
    // edge) still boards, rather than leaving the car held for the rest of the run.
    co_await engine::seconds(kBoardingTimeout - waited - 0.003f);
    engine::GameObject* late = passenger();
    if (auto* stillOut = late ? late->getComponent<passngrMove>() : nullptr) stillOut->pasgrmove();
}

engine::TimedSequence BoxDetect::waitForStory(int storyLevel) {
    GameManager* g = gm.get();
    if (!g) co_return;
    freeze(entry(g->vehicle, storyLevel));
    ui::enableComponent<engine::BoxCollider>(&gameObject(), false);
    // The level's own pick-up scene takes over from here and lets the story car go.
    static constexpr std::array<void (GameManager::*)(), 4> kPickUpScene{
        &GameManager::waitforend1, &GameManager::fadelevel1, &GameManager::fadeforL3,
        &GameManager::fadeforL4};
    (g->*kPickUpScene[static_cast<size_t>(storyLevel)])();
    co_await engine::seconds(storyLevel == 2 ? 0.0f : 2.0f);
}

}  // namespace game
