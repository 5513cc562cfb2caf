// The level run: set-up when the scene loads, the level-info popup, the countdown, the driving
// interface, pause, info and settings.
#include "game/level/game_manager.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/main_camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/animator_looks.h"
#include "game/ads/mediation_manager.h"
#include "game/level/audio_manager.h"
#include "game/level/confetti_burst.h"
#include "game/level/level_ui.h"
#include "game/level/tutorials.h"
#include "game/level/vehicle_camera.h"
#include "game/state/chosen_car.h"
#include "game/state/level_record.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"
#include "kits/minimap/minimap.h"
#include "kits/orbitcam/orbit_camera.h"
#include "kits/vehicle/car_chase_camera.h"
#include "kits/vehicle/car_controls.h"

namespace game {
namespace {

// A story level that is won by lasting until its clock runs out.
bool wonWhenTimeRunsOut(int storylevel) {
    // The index comes from the save, so it is range-checked before the table is read; an unknown
    // story level counts as not won by time.
    return storylevel >= 0 && storylevel < GameManager::kStoryLevels &&
           kStoryTable[static_cast<size_t>(storylevel)].wonWhenTimeRunsOut;
}

}  // namespace

// May be null, so each use in this file tests it before calling.
MediationManager* GameManager::ads() {
    return MediationManager::Instance.get();
}

using ui::enable;
using ui::entry;
using ui::setText;
using ui::show;

GameManager::~GameManager() {
    // Clears the shared pointer only if it still points here: another manager whose `awake` ran in
    // the meantime keeps its place.
    if (inst == this) inst = nullptr;
}

void GameManager::awake() {
    inst = this;
}

std::string GameManager::formatTime(float seconds) {
    return formatTime(
        std::chrono::milliseconds(std::llround(static_cast<double>(seconds) * 1000.0)));
}

std::string GameManager::formatTime(std::chrono::milliseconds remaining) {
    // Time below zero is held at zero and part seconds are cut off, so 59,999 ms reads 00:59.
    // Minutes wrap at the hour: 3,600,000 ms reads 00:00.
    const long long whole = std::max(0LL, static_cast<long long>(remaining.count())) / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
    return text;
}

engine::GameObject* GameManager::selectedCar() const {
    return entry(Player, chosenCar);
}

// The two modes keep their cars in separate lists: story mode picks by story level, level mode by
// the selected car. `Mode` and `storylevel` must be loaded before this gives the right answer.
engine::GameObject* GameManager::drivenCar() const {
    return keys::isStoryMode(Mode) ? entry(vehicle, storylevel) : selectedCar();
}

void GameManager::placeCar(engine::GameObject* car, engine::GameObject* pose) {
    // If either is missing the car stays where it stands.
    if (!car || !pose) return;
    car->transform().setPosition(pose->transform().position());
    car->transform().setRotation(pose->transform().rotation());
}

void GameManager::enterState(RunState next) {
    m_state = next;
    const RunStateLook look = lookOf(next);
    if (look.timeScale) setTimeScale(*look.timeScale);
    if (look.audioPaused) pauseAudio(*look.audioPaused);
    if (look.driving) setDriving(*look.driving);
    if (look.minimap) enable(MinimappCanvas, *look.minimap);
    if (look.pauseButton) show(Pause_button, *look.pauseButton);
    if (look.sideControls) ui::setInteractable(canvasother, *look.sideControls);
    if (look.nativeBanner && ads()) {
        if (*look.nativeBanner) {
            ads()->ShowNativeBanner();
        } else {
            ads()->HideNativeBanner();
        }
    }
}

void GameManager::setDriving(bool on) {
    // The driving controls on screen and the cars' seats go together: with the controls
    // hidden, neither the keys nor the gamepad nor a bot drives. Only the run's own car has a
    // seat that answers; the other mode's cars stay parked even if something shows them.
    const engine::GameObject* driven = drivenCar();
    // A car held for a boarding passenger gets its controls back from the boarding, not from a
    // Resume in between.
    if (const auto* body = driven ? driven->getComponent<engine::Rigidbody>() : nullptr;
        body && body->constraints() == engine::constraints::kFreezeAll &&
        m_state == RunState::Running)
        on = false;
    enable(ControlCanvas, on);
    for (const auto* list : {&Player, &vehicle}) {
        for (const auto& car : *list)
            ui::enableComponent<kits::CarControls>(car, on && car.get() == driven);
    }
}

void GameManager::setTimeScale(float scale) {
    world().time().setTimeScale(scale);
}

void GameManager::pauseAudio(bool paused) {
    if (auto* audio = world().system<engine::AudioSystem>()) audio->setPaused(paused);
}

void GameManager::setChaseCamera(bool enabled) {
    ui::enableComponent<VehicleCamera>(MainCam, enabled);
}

// ---- scene load ---------------------------------------------------------------------------

void GameManager::followDrivenCar() {
    engine::GameObject* car = drivenCar();
    if (cameraNew) {
        if (auto* orbit = cameraNew->getComponent<kits::OrbitCamera>()) orbit->setTarget(car);
    }
    if (MainCam) {
        if (auto* follow = MainCam->getComponent<VehicleCamera>()) follow->target = car;
    }
    if (SecCamera) {
        if (auto* preview = SecCamera->getComponent<kits::CarChaseCamera>()) preview->target = car;
    }
    if (miniM) miniM->follow = car;
}

void GameManager::start() {
    SavedState saved = SavedState::of(world());
    // The mode first: every camera and the minimap follow the car of this run's mode.
    Mode = saved.getInt(keys::kStoryMode);
    // `followDrivenCar` below reaches the story car through this index, so it is read before that
    // call.
    storylevel = saved.getInt(keys::kStoryLevel);
    miniM = world().findObjectOfType<kits::Minimap>();
    followDrivenCar();
    setTimeScale(1.0f);
    if (!audioSource) audioSource = gameObject().getComponent<engine::AudioSource>();
    // The presence of the key is what silences the music; its value is not read.
    const bool noMusic = saved.hasKey(keys::kNoMusic);
    if (noMusic && audioSource) audioSource->setEnabled(false);

    theAM = world().findObjectOfType<AudioManager>();
    if (settingsPanel) settingpanel = settingsPanel->getComponent<engine::Animator>();
    TotalScore = saved.getInt(keys::kTotalScore);
    ScorePoints = TotalScore;

    if (keys::isStoryMode(Mode)) {
        setUpStoryMode();
    } else {
        setUpLevelMode();
    }
    // Comes after the set-up because level mode works out `LevelID` there.
    LevelRecord::of(world()).record(Mode, LevelID, storylevel);
}

void GameManager::setUpLevelMode() {
    SavedState saved = SavedState::of(world());
    if (levelBgTrack && theAM) theAM->changeBGM(levelBgTrack);
    ui::enableComponent<engine::Animator>(GasImage, false);
    show(AddFuelBtn, false);
    ShowScore();
    enable(MainCanvas, true);
    show(infoBtn, false);
    show(Pause_button, false);
    show(canvasother, true);
    ui::enableControl(LvlInfoOk_button, false);

    Lvl = saved.getInt(keys::kLevel);
    // The saved level counts from 0 and the ID from 1, so level 0 has ID 1. The saturating sum
    // keeps a huge saved value from overflowing.
    LevelID = saturatingAdd(Lvl, 1);
    setDriving(false);
    MainCamera = engine::mainCamera(world());
    show(SecCamera, true);
    show(SuccessPArticles, false);
    if (saved.hasKey(keys::kNoMusic) && audioSource) audioSource->setEnabled(false);

    // Everything is hidden first, so that only this run's car, level objects and stars are visible
    // once they are shown again.
    ui::showAll(Player, false);
    ui::showAll(Levels, false);
    ui::showAll(Stars, false);
    show(Timebar, false);
    level = Lvl;

    // A saved level outside the table gets no time limit and no level-info popup.
    if (Lvl >= 0 && Lvl < kLevels) {
        timeleft = kLevelTable[static_cast<size_t>(Lvl)].timeLimit;
        scoretowin = 50;
        // The first level, as long as the on-board key is absent, opens with the tutorial in place
        // of the level-info popup. The car is shown and placed here because `PlayerOn`, which
        // otherwise does it, is skipped.
        if (Lvl == 0 && !saved.hasKey(keys::kOnBoardLevel) && tutorial) {
            controloff();
            show(selectedCar(), true);
            placeCar(selectedCar(), entry(PlayerPos, level));
            tutorial->nextPage();  // its first page, without the click of a press
        } else {
            PlayerOn();
        }
    }
    if (ads()) ads()->ShowTopBanner();
}

void GameManager::setUpStoryMode() {
    const int s = storylevel;
    if (s >= 0 && s < kStoryLevels) {
        if (fdpanelObject) fdpanel = fdpanelObject->getComponent<engine::Animator>();
        if (fdpanel1Object) fdpanel1 = fdpanel1Object->getComponent<engine::Animator>();
        ui::showAll(StoryLevel, false);
        show(entry(StoryLevel, s), true);
        show(entry(vehicle, s), true);
        show(entry(startposition, s), true);
        show(entry(Endposition, s), true);
        placeCar(entry(vehicle, s), entry(startposition, s));

        // The level card's preview camera is level mode's: the story opens on its own cameras.
        show(SecCamera, false);
        show(Pause_button, false);
        show(infoBtn, false);
        show(timer, false);
        show(canvasother, true);
        ui::enableControl(LvlInfoOk_button, false);
        ShowScore();
        show(Timebar, false);
        if (!audioSource) audioSource = gameObject().getComponent<engine::AudioSource>();

        enable(MainCanvas, false);
        enable(MinimappCanvas, false);
        setDriving(false);
        enable(othercanvas, false);
        if (storyBgTrack && theAM) theAM->changeBGM(storyBgTrack);

        scoretowin = 50;
        timeleft = kStoryTable[static_cast<size_t>(s)].timeLimit;
        if (const std::string_view hint = kStoryTable[static_cast<size_t>(s)].hint; !hint.empty())
            setText(useHint, std::string(hint));
        if (wonWhenTimeRunsOut(s)) {
            // No cutscene: the drive starts at once, and the level is won when time runs out.
            setText(LvlInfoTitle, "Your shift");
            show(entry(DirArrowStory, s), false);
            show(entry(Endposition, s), false);
            ShowScore();
            enable(othercanvas, true);
            setDriving(true);
            enable(MainCanvas, true);
            enable(MinimappCanvas, true);
            if (SavedState::of(world()).hasKey(keys::kNoMusic) && audioSource)
                audioSource->setEnabled(false);
            MainCamera = engine::mainCamera(world());
            decreasetime = true;
            // The clock runs from here, under the level's card: so does the drive, with the
            // controls in hand. The card's OK then only starts the run's own steps.
            enterState(RunState::Running);
            show(Pause_button, false);
            show(Timebar, true);  // the clock and the tank that run show over the card
            PlayerOn();
        } else {
            static constexpr std::array kOpeningCamera{
                &GameManager::camera1level2, &GameManager::camera1, &GameManager::camera1level3,
                &GameManager::camera1level4};
            show(this->*kOpeningCamera[static_cast<size_t>(s)], true);
            if (s == 1) show(Timebar, false);
            ShowScore();
            static constexpr std::array kOpening{&GameManager::level2, &GameManager::level1,
                                                 &GameManager::level3, &GameManager::level4};
            startSequence((this->*kOpening[static_cast<size_t>(s)])());
        }
    }
    if (ads()) ads()->ShowTopBanner();
}

// ---- the level-info popup -----------------------------------------------------------------

void GameManager::PlayerOn() {
    // The story car was already placed by `setUpStoryMode`, so only the texts and the popup are
    // left to do before returning.
    if (keys::isStoryMode(Mode)) {
        if (storylevel >= 0 && storylevel < kStoryLevels) {
            setText(LevelInfo, StoryLeveltext[static_cast<size_t>(storylevel)]);
            setText(infoText, StoryLeveltext[static_cast<size_t>(storylevel)]);
        }
        startSequence(Okbutton());
        ui::enableComponent<engine::Image>(Pause_button, true);
        return;
    }
    if (level >= 0 && level < kLevels) {
        setText(LevelInfo, Leveltext[static_cast<size_t>(level)]);
        setText(infoText, Leveltext[static_cast<size_t>(level)]);
    }
    // The car stands at its start before the popup's confetti is put round it.
    show(selectedCar(), true);
    placeCar(selectedCar(), entry(PlayerPos, level));
    showLevelObjects();
    show(entry(Stars, level), true);
    // `scoretowin` was set after the first `ShowScore` of the level set-up, so the texts are
    // written again with the new target.
    ShowScore();
    startSequence(Okbutton());
}

void GameManager::burstSuccessParticles() {
    engine::GameObject* car = drivenCar();
    engine::GameObject* confetti = SuccessPArticles.get();
    auto* burst = confetti ? confetti->getComponent<ConfettiBurst>() : nullptr;
    if (!car || !burst) return;
    show(confetti, true);
    // From about roof height, so that the pieces rise into the picture above the car.
    burst->play(car->transform().position() + glm::vec3{0.0f, 1.5f, 0.0f});
}

void GameManager::showLevelObjects() {
    engine::GameObject* objects = entry(Levels, level);
    if (!objects) return;
    objects->setActive(true);
    // Direct children are switched on one by one, which also brings back those that were turned
    // off singly; deeper ones keep their own setting.
    for (const auto& child : objects->children()) child->setActive(true);
}

engine::TimedSequence GameManager::Okbutton() {
    // A card over a drive that already runs (the timed story level) leaves the driving to the
    // player and lets presses through its shade to the controls; every other card waits.
    const bool drivingBehind = m_state == RunState::Running;
    if (drivingBehind) {
        enable(MinimappCanvas, false);
    } else {
        enterState(RunState::Briefing);
    }
    if (auto* shade = LvlInfo_PopUp ? LvlInfo_PopUp->getComponent<engine::Image>() : nullptr)
        shade->raycastTarget = !drivingBehind;
    show(SecCamera, false);
    // The car has just been placed: the chase camera starts behind it rather than sweeping
    // over from where it was.
    if (MainCam) {
        if (auto* follow = MainCam->getComponent<VehicleCamera>()) follow->snap();
    }
    show(SuccessPArticles, true);  // ready; nothing of it shows before the win
    show(LvlInfo_PopUp, true);
    co_await engine::seconds(1.0f);
    ui::enableControl(LvlInfoOk_button, true);
    // The medium banner sits where the steering is: it waits for a card with no drive behind.
    if (ads() && !drivingBehind) ads()->ShowNativeBanner();
}

void GameManager::startok() {
    Play_ButtonClickSound();
    controlon();
    // Until this is set, `update` takes nothing off the clock or the fuel.
    decreasetime = true;
    show(infoBtn, true);
    show(timer, true);
    enable(MainCanvas, true);
    show(LvlInfo_PopUp, false);
    show(Pause_PopUp, false);
    logLevelEvent("Start");
    // Comes after `controlon`, so whatever the running state's look says about driving, the pause
    // button or the minimap has the last word.
    enterState(RunState::Running);
    if (ads()) ads()->ShowInterstitial();
}

// ---- the driving interface ----------------------------------------------------------------

void GameManager::controlon() {
    setDriving(true);
    show(Pause_button, true);
    show(scorebg, true);
    show(usePanel, true);
    enable(MinimappCanvas, true);
    show(Timebar, true);
}

// Undoes `controlon` item by item; something added to one belongs in the other too.
void GameManager::controloff() {
    setDriving(false);
    show(Pause_button, false);
    show(scorebg, false);
    show(usePanel, false);
    enable(MinimappCanvas, false);
    show(Timebar, false);
}

// Differs from `controloff` in two ways: the score background is left as it is, and the info
// button is hidden as well.
void GameManager::controloffsuccess() {
    setDriving(false);
    show(Pause_button, false);
    show(usePanel, false);
    enable(MinimappCanvas, false);
    show(Timebar, false);
    show(infoBtn, false);
}

// ---- the countdown ------------------------------------------------------------------------

void GameManager::update() {
    t = std::chrono::milliseconds(std::llround(static_cast<double>(timeleft) * 1000.0));
    answer = formatTime(t);
    if (failer) return;
    // Only a running drive has a clock: none runs before the start, and none runs out behind
    // the win's screens, where a loss would contradict the win.
    if (!decreasetime || m_state != RunState::Running) return;
    timeleft -= world().time().deltaTime();
    setText(Timeremain, answer);
    FuelBarFn();
    if (failer) return;  // the tank ran dry: one failure, not a second for the clock
    if (timeleft <= 0.0f) {
        failer = true;
        if (keys::isStoryMode(Mode) && wonWhenTimeRunsOut(storylevel)) {
            success();
        } else {
            lossCause = LossCause::Time;
            showfailure();
        }
    }
}

// ---- pause, info and settings -------------------------------------------------------------

void GameManager::PauseMenu() {
    Play_ButtonClickSound();
    // The chase camera stands still during the pause; `Resume` brings it back through `camactive`.
    setChaseCamera(false);
    show(Pause_PopUp, true);
    enterState(RunState::Paused);
}

void GameManager::Resume() {
    Play_ButtonClickSound();
    startSequence(camactive());
    // Closes whichever of the three popups is open, so one handler can serve them all.
    show(RateUs_PopUp, false);
    show(LvlInfo_PopUp, false);
    show(Pause_PopUp, false);
    enterState(RunState::Running);
}

engine::TimedSequence GameManager::camactive() {
    // The tiny wait puts the camera's return after the rest of `Resume`, when the running state
    // has already been entered.
    co_await engine::seconds(0.001f);
    setChaseCamera(true);
}

// Unlike `PauseMenu`, this leaves the chase camera enabled, so `Hideinfo` has none to restore.
void GameManager::showinfo() {
    Play_ButtonClickSound();
    show(Info_PopUp, true);
    enterState(RunState::Info);
}

void GameManager::Hideinfo() {
    Play_ButtonClickSound();
    show(Info_PopUp, false);
    enterState(RunState::Running);
}

void GameManager::Settings() {
    Play_ButtonClickSound();
    if (settingpanel) {
        const bool closing = num % 2 != 0;
        settingpanel->setBool("close", closing);
        settingpanel->setBool(engine::animator_looks::kSlideOpen, !closing);
    }
    ++num;
}

// ---- small handlers -----------------------------------------------------------------------

void GameManager::ShowScore() {
    // `ScoreText` carries the target to reach; the points collected so far go to the other text.
    setText(ScoreText, std::to_string(scoretowin));
    setText(ScoreObtainedtext, std::to_string(ScoreObtained));
}

void GameManager::UpdateScore(int scr) {
    // The sum stops at the limit of the type instead of wrapping. Only the values in memory change
    // here: neither the score texts nor the save are written.
    TotalScore = saturatingAdd(TotalScore, scr);
    ScorePoints = TotalScore;
}

void GameManager::Play_ButtonClickSound() {
    // Clicks go through their own `AudioSrc` reference, not through `audioSource`, which the
    // no-music key disables.
    if (!AudioSrc || !sound_touch) return;
    if (auto* source = AudioSrc->getComponent<engine::AudioSource>())
        source->playOneShot(sound_touch, 0.8f);
}

}  // namespace game
