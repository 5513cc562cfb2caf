#include "game/level/finish_zones.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "game/level/game_manager.h"
#include "game/level/level_ui.h"
#include "game/level/zone_rules.h"
#include "game/state/chosen_car.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"
#include "kits/vehicle/car_chase_camera.h"

namespace game {
namespace {

constexpr int kFinishPoints = 50;
constexpr float kCirclingSpeed = 30.0f;  // degrees a second of game time round the car

void freeze(engine::GameObject* car) {
    if (!car) return;
    if (auto* body = car->getComponent<engine::Rigidbody>())
        body->setConstraints(engine::constraints::kFreezeAll);
}

void logLine(const std::string& line) {
    engine::log().info("zones", line);
}

}  // namespace

// ---- FinishLine ---------------------------------------------------------------------------

void FinishLine::start() {
    gm = world().findObjectOfType<GameManager>();
    storylevel = SavedState::of(world()).getInt(keys::kStoryLevel);
}

void FinishLine::onTriggerEnter(engine::GameObject& other) {
    if (other.tag() != "CAR" || !gm || !runIsOpen(*gm)) return;
    GameManager& controller = *gm;
    SavedState saved = SavedState::of(world());
    logLine("okay");
    if (keys::isStoryMode(saved.getInt(keys::kStoryMode))) {
        const int s = controller.storylevel;
        if (s >= 0 && s <= 3) {
            logLine("no in");
            ui::show(ui::entry(controller.DirArrow, storylevel), false);
            ui::show(ui::entry(controller.DirArrowStory, storylevel), false);
            freeze(ui::entry(controller.vehicle, saved.getInt(keys::kStoryLevel)));
            logLine("Mode is=" + std::to_string(saved.getInt(keys::kStoryMode)));
            logLine("story level is=" + std::to_string(saved.getInt(keys::kStoryLevel)));
            playEnding(s);
        }
        ui::show(ui::entry(controller.finalPosition, storylevel), false);
    }
    ui::show(ui::entry(controller.DirArrow, chosenCar), false);
    addScore(controller, kFinishPoints);
    switchOffTrigger<engine::BoxCollider>(gameObject());  // the finish works once
    startFinishShot(other);
    // The level's objects go, but the finish that circles the shot from here on must stay
    // active: when it is one of them, it steps out of the level first, where it stands.
    engine::GameObject* levelObjects = ui::entry(controller.Levels, controller.level);
    if (levelObjects && gameObject().isDescendantOf(*levelObjects)) gameObject().setParent(nullptr);
    ui::show(levelObjects, false);
    if (auto* body = other.getComponent<engine::Rigidbody>()) body->setDrag(4.0f);
    if (engine::GameObject* icon = controller.GasImage.get()) {
        if (auto* image = icon->getComponent<engine::Image>()) image->color = glm::vec4{1.0f};
    }
    if (controller.gasImageAnimator) controller.gasImageAnimator->setEnabled(false);
    ui::enableComponent<engine::Animator>(controller.GasImage, false);
    controller.levelcomplete();
}

// Each story level's ending: a fade under which its ending camera (and, for some, its cast)
// takes over.
void FinishLine::playEnding(int storyLevel) {
    GameManager& controller = *gm;
    switch (storyLevel) {
        case 0:
            controller.cutsceneFade();
            ui::show(controller.final2camera, true);
            ui::show(controller.manwalk, true);
            ui::show(controller.SecCamera, false);
            logLine("final camera not open");
            break;
        case 1:
            logLine("camera open");
            controller.cutsceneFade();
            logLine("ok hai");
            ui::show(controller.camera1level1, true);
            break;
        case 2:
            controller.cutsceneFade();
            logLine("ok hai");
            ui::show(controller.oldman1, false);
            ui::show(controller.oldman2, true);
            ui::show(controller.camera4level3, true);
            break;
        case 3:
            controller.cutsceneFade();
            logLine("ok hai");
            ui::show(controller.camera3level4, true);
            break;
        default:
            break;
    }
}

// The finish shot: `SecCamera` takes over where the driving camera stood and circles the car
// from there. Its preview follow (behind the car under the level's card) would pull it back
// behind the car, so it stays off from here.
void FinishLine::startFinishShot(engine::GameObject& car) {
    GameManager& controller = *gm;
    ui::enableComponent<kits::CarChaseCamera>(controller.SecCamera, false);
    engine::GameObject* shot = controller.SecCamera.get();
    if (shot && controller.MainCam)
        shot->transform().setPosition(controller.MainCam->transform().position());
    ui::show(controller.MainCam, false);
    // In story mode the story's own ending cameras take the view.
    if (!keys::isStoryMode(SavedState::of(world()).getInt(keys::kStoryMode)))
        ui::show(controller.SecCamera, true);
    Player = &car;
    rotate = true;
}

void FinishLine::update() {
    if (!rotate || !gm) return;
    engine::GameObject* shot = gm->SecCamera.get();
    const engine::GameObject* car = Player.get();
    if (!shot || !car) return;
    const glm::vec3 centre = car->transform().position();
    shot->transform().rotateAround(centre, {0.0f, -1.0f, 0.0f},
                                   kCirclingSpeed * world().time().deltaTime());
    shot->transform().lookAt(centre);
}

// ---- FinishBike ---------------------------------------------------------------------------

void FinishBike::start() {
    gm = world().findObjectOfType<GameManager>();
}

void FinishBike::onTriggerEnter(engine::GameObject& other) {
    if (other.tag() != "Player" || !gm || !runIsOpen(*gm)) return;
    logLine("finish colider");
    if (scoreOf(*gm) < gm->scoretowin) return;  // stays armed for the next entry
    switchOffTrigger<engine::BoxCollider>(gameObject());
    if (auto* body = other.getComponentInParent<engine::Rigidbody>()) body->setDrag(5.0f);
    ui::show(gm->MainCam, false);
    Player = &other;
    rotate = true;
    gm->levelcomplete();
}

// ---- GameSuccess --------------------------------------------------------------------------

void GameSuccess::start() {
    gm = world().findObjectOfType<GameManager>();
}

void GameSuccess::onTriggerEnter(engine::GameObject& other) {
    // After a win or a loss the zone is quiet: crossing the finish again must not complete the
    // level a second time, nor a fade hand the controls back behind the outcome's popup.
    if (!gm || !runIsOpen(*gm)) return;
    if (other.tag() == "complete") {
        gm->fadepanel();
        return;
    }
    if (other.tag() != "finishline") return;
    GameManager& controller = *gm;
    controller.levelcomplete();
    ui::show(ui::entry(controller.finalPosition, 0), false);
    addScore(controller, kFinishPoints);
    freeze(ui::entry(controller.Player, chosenCar));
}

}  // namespace game
