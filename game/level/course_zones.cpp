#include "game/level/course_zones.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/level/game_manager.h"
#include "game/level/level_ui.h"
#include "game/level/zone_rules.h"

namespace game {
namespace {

constexpr int kRingPoints = 20;
constexpr int kSpherePoints = 50;

}  // namespace

// ---- Failurecollider ----------------------------------------------------------------------

void Failurecollider::start() {
    gm = world().findObjectOfType<GameManager>();
}

void Failurecollider::onTriggerEnter(engine::GameObject& other) {
    if ((other.tag() != "Player" && other.tag() != "Bike") || !gm || !runIsOpen(*gm)) return;
    switchOffTrigger<engine::BoxCollider>(gameObject());
    // The run is lost from this moment: the clock stops and neither the finish nor a time-out
    // may end it otherwise during the second before the popup.
    gm->failer = true;
    gm->lossCause = LossCause::Zone;
    if (engine::Canvas* controls = gm->ControlCanvas.get()) controls->gameObject().setActive(false);
    invoke(&Failurecollider::fail, 1.0f);
}

void Failurecollider::fail() {
    if (gm) gm->showfailure();
}

// ---- Ringcollider -------------------------------------------------------------------------

void Ringcollider::start() {
    gm = world().findObjectOfType<GameManager>();
}

void Ringcollider::onTriggerEnter(engine::GameObject& other) {
    if (other.tag() != "Bike" || !gm || !runIsOpen(*gm)) return;
    addScore(*gm, kRingPoints);
    switchOffTrigger<engine::BoxCollider>(gameObject());  // each ring counts once
    engine::AudioSource* source = gm->audioSource.get();
    if (source && gm->checksound)
        source->playOneShot(gm->checksound, GameManager::kCheckSoundVolume);
    ui::show(starAct, false);
    if (source && gm->checksound)
        source->playOneShot(gm->checksound, GameManager::kCheckSoundVolume);
}

// ---- SphereDetect -------------------------------------------------------------------------

void SphereDetect::start() {
    gm = world().findObjectOfType<GameManager>();
}

void SphereDetect::onTriggerEnter(engine::GameObject& other) {
    if (other.tag() != "Player" || !gm || !runIsOpen(*gm)) return;
    if (scoreOf(*gm) >= gm->scoretowin) return;  // stays a trigger for a later run of points
    engine::log().info("zones", "score100");
    addScore(*gm, kSpherePoints);
    // Paid once. Turned solid round a car still inside it, it would throw the car out, so it
    // goes instead, with its look.
    switchOffTrigger<engine::SphereCollider>(gameObject());
    for (const auto& child : gameObject().children()) child->setActive(false);
}

}  // namespace game
