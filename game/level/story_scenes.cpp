// The story's scenes: each story level's opening, its pick-up scene and the fades at its
// finish. They only switch cameras, the cast, captions, panels, fades and music after fixed
// waits of game time; what a shown object then does (a camera's glide, a walk, a fade's look)
// is that object's own.
#include <functional>

#include "engine/physics/rigidbody.h"
#include "engine/render/main_camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/guidance/directional_arrow.h"
#include "game/level/audio_manager.h"
#include "game/level/box_detect.h"
#include "game/level/game_manager.h"
#include "game/level/level_ui.h"
#include "game/level/passngr_move.h"
#include "game/level/tutorials.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {

using ui::enable;
using ui::entry;
using ui::show;

namespace {

void clearPickupFlag(engine::GameObject* arrow) {
    if (auto* guide = arrow ? arrow->getComponent<Directional_Arrow>() : nullptr)
        guide->pickupon = false;
}

}  // namespace

void GameManager::playStoryMusic(const engine::AudioClipRef& clip) {
    if (theAM && clip) theAM->changeBGM(clip);
}

void GameManager::resumeDriving(bool cardFollows) {
    enable(othercanvas, true);
    enable(ControlCanvas, true);
    if (SavedState::of(world()).hasKey(keys::kNoMusic) && audioSource)
        audioSource->setEnabled(false);
    enable(MainCanvas, true);
    MainCamera = engine::mainCamera(world());
    // An opening that shows the level's card (or the first-run help) next hands over through
    // it: the clock starts at its OK, as in level mode, not behind a card the player reads.
    if (cardFollows) return;
    decreasetime = true;
    // The car is the player's from here: its seat answers and the zones are armed.
    enterState(RunState::Running);
}

// ---- openings -----------------------------------------------------------------------------

void GameManager::lvl1() {
    startSequence(level1());
}

void GameManager::cutscenelevel2() {
    startSequence(level2());
}

void GameManager::ok1() {
    Play_ButtonClickSound();
    startSequence(level22());
}

void GameManager::ok2() {
    Play_ButtonClickSound();
    startSequence(level33());
}

void GameManager::ok22() {
    Play_ButtonClickSound();
    startSequence(level333());
}

void GameManager::ok44() {
    Play_ButtonClickSound();
    startSequence(level44());
}

engine::TimedSequence GameManager::level2() {
    co_await engine::seconds(4.0f);
    show(panel1, true);
}

engine::TimedSequence GameManager::level22() {
    show(camera1level2, false);
    show(entry(Endposition, storylevel), false);
    show(phoneMan, true);
    show(camera2level2, true);
    co_await engine::seconds(3.0f);
    show(text4, true);
    co_await engine::seconds(2.0f);
    playStoryMusic(sound1);
    co_await engine::seconds(2.0f);
    playStoryMusic(storyBgTrack);
    show(text4, false);
    show(camera2level2, false);
    show(entry(Endposition, storylevel), true);
    show(phoneMan, false);
    resumeDriving(true);
    if (SavedState::of(world()).hasKey(keys::kOnBoardLevel)) {
        PlayerOn();
    } else {
        // The first-run help comes first; it shows the level's card itself when it is done.
        controloff();
        if (tutorial) tutorial->nextPage();  // its first page, without the click of a press
    }
}

engine::TimedSequence GameManager::level1() {
    co_await engine::seconds(5.0f);
    show(camera1, false);
    const bool card = SavedState::of(world()).getInt(keys::kTutorialInStory) == 1;
    resumeDriving(card);
    enable(MinimappCanvas, true);
    show(Pause_button, true);
    show(infoBtn, true);
    if (card) PlayerOn();
}

engine::TimedSequence GameManager::level3() {
    co_await engine::seconds(6.0f);
    startSequence(panelfadefopCutScene());
    co_await engine::seconds(2.0f);
    show(man1, true);
    show(text1, true);
    show(text2, true);
    playStoryMusic(sound2);
    co_await engine::seconds(2.0f);
    playStoryMusic(sound3);
    co_await engine::seconds(2.0f);
    playStoryMusic(storyBgTrack);
    show(text1, false);
    show(text2, false);
    show(panel2, true);
    show(redcar, false);
}

engine::TimedSequence GameManager::level33() {
    show(camera1level3, false);
    show(camera2level3, true);
    co_await engine::seconds(3.0f);
    show(panel3, true);
}

engine::TimedSequence GameManager::level333() {
    show(entry(vehicle, storylevel), false);
    co_await engine::nextFrame();
    show(text3, true);
    show(taxi, true);
    show(camera2level3, false);
    show(camera3level3, true);
    co_await engine::seconds(4.0f);
    playStoryMusic(sound4);
    co_await engine::seconds(3.0f);
    playStoryMusic(storyBgTrack);
    show(text3, false);
    show(entry(vehicle, storylevel), true);
    show(taxi, false);
    show(camera2level3, false);
    show(camera3level3, false);
    resumeDriving(true);
    PlayerOn();
}

engine::TimedSequence GameManager::level4() {
    co_await engine::seconds(3.0f);
    show(panel4, true);
}

engine::TimedSequence GameManager::level44() {
    show(camera1level4, false);
    show(camera2level4, true);
    co_await engine::seconds(3.0f);
    resumeDriving(true);
    PlayerOn();
    show(camera2level4, false);
}

// ---- pick-up scenes -----------------------------------------------------------------------

void GameManager::waitforend1() {
    startSequence(waitforendL1());
}

void GameManager::fadelevel1() {
    startSequence(fadeforlevel1());
}

void GameManager::fadeforL3() {
    startSequence(fadeforlevel3());
}

void GameManager::fadeforL4() {
    startSequence(fadeforlevel4());
}

void GameManager::endPickUpScene() {
    // A run lost or won during the scene keeps its car held behind the outcome's popup.
    if (failer || levelup) return;
    if (engine::GameObject* car = entry(vehicle, storylevel)) {
        if (auto* body = car->getComponent<engine::Rigidbody>())
            body->setConstraints(engine::constraints::kNone);
    }
    // The passenger is in the car now, whether or not their walk reached its door: the
    // boarding camera goes, the driving view and the talk come back.
    if (engine::GameObject* spot = entry(Endposition, storylevel)) {
        engine::GameObject* waiting = spot->childCount() > 0 ? spot->child(0) : nullptr;
        if (auto* boarding = waiting ? waiting->getComponent<passngrMove>() : nullptr)
            boarding->pasgrmove();
    }
    enable(othercanvas, true);
    enable(MainCanvas, true);
    enable(ControlCanvas, true);
    enable(MinimappCanvas, true);
    // A passenger who reached the door early found the car still held; the controls come
    // back with the car.
    if (m_state == RunState::Running) controlon();
}

// Story levels 1 to 3: the fade at once; at 2 s the passenger is in and the destination
// shows, with the level's own changes to its cast; at 3 s the arrow turns; at 4 s the car goes.
engine::TimedSequence GameManager::fadeToDestination(std::function<void()> castChanges,
                                                     bool turnsGarageArrow) {
    enable(MinimappCanvas, false);
    show(fdpanel1Object, true);
    co_await engine::seconds(2.0f);
    if (failer || levelup) co_return;  // the outcome has the screen now
    show(entry(Endposition, storylevel), false);
    show(entry(finalPosition, storylevel), true);
    castChanges();
    co_await engine::seconds(1.0f);
    if (failer || levelup) co_return;
    if (turnsGarageArrow) clearPickupFlag(entry(DirArrow, storylevel));
    // The story car's own arrow turns in every level: the garage cars' arrows are not on it.
    clearPickupFlag(entry(DirArrowStory, storylevel));
    co_await engine::seconds(1.0f);
    if (failer || levelup) co_return;
    endPickUpScene();
    show(fdpanel1Object, false);
}

engine::TimedSequence GameManager::fadeforlevel1() {
    return fadeToDestination(
        [this] {
            show(entry(DirArrow, 0), true);
            show(boy, false);
            show(public1, false);
            show(public2, true);
            startSequence(textL1());
        },
        true);
}

engine::TimedSequence GameManager::textL1() {
    show(TextgoHospital, true);
    co_await engine::seconds(4.0f);
    show(TextgoHospital, false);
}

engine::TimedSequence GameManager::fadeforlevel3() {
    return fadeToDestination([this] { show(oldman1, true); }, false);
}

engine::TimedSequence GameManager::fadeforlevel4() {
    return fadeToDestination([] {}, false);
}

engine::TimedSequence GameManager::waitforendL1() {
    enable(MinimappCanvas, false);
    co_await engine::seconds(0.5f);
    if (failer || levelup) co_return;  // the outcome has the screen now
    show(fdpanel1Object, true);
    co_await engine::seconds(2.0f);
    if (failer || levelup) co_return;  // the outcome has the screen now
    show(fdpanel1Object, false);
    show(entry(Endposition, storylevel), false);
    show(entry(finalPosition, storylevel), true);
    co_await engine::seconds(1.0f);
    if (failer || levelup) co_return;  // the outcome has the screen now
    clearPickupFlag(entry(DirArrowStory, storylevel));
    co_await engine::seconds(1.0f);
    if (failer || levelup) co_return;  // the outcome has the screen now
    endPickUpScene();
}

// ---- fades --------------------------------------------------------------------------------

void GameManager::cutsceneFade() {
    startSequence(panelfadefopCutScene());
}

void GameManager::fadepanel() {
    show(fdpanelObject, true);
    startSequence(panelfade());
}

engine::TimedSequence GameManager::panelfadefopCutScene() {
    show(fdpanel1Object, true);
    co_await engine::seconds(4.0f);
    show(fdpanel1Object, false);
}

engine::TimedSequence GameManager::panelfade() {
    co_await engine::seconds(2.0f);
    show(entry(Endposition, storylevel), false);
    show(boy, false);
    show(entry(finalPosition, storylevel), true);
    co_await engine::seconds(2.0f);
    if (!failer && !levelup) {
        enable(othercanvas, true);
        enable(MainCanvas, true);
        enable(ControlCanvas, true);
    }
    show(fdpanelObject, false);
}

}  // namespace game
