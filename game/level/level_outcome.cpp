// The end of a level run: the win and its rewards, the loss and the skip offer, and the buttons
// that leave the outcome screens.
#include <algorithm>
#include <string>

#include "engine/app/application.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/ads/mediation_manager.h"
#include "game/level/game_manager.h"
#include "game/level/level_ui.h"
#include "game/level/score_update.h"
#include "game/level/win_summary.h"
#include "game/state/chosen_car.h"
#include "game/state/cl_progress.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"
#include "kits/analytics/analytics.h"

namespace game {
namespace {

constexpr int kWinCoins = 400;
// Counted from zero: with ten levels this is 9, the value next() compares Lvl with.
constexpr int kLastLevel = GameManager::kLevels - 1;
constexpr int kLastStoryLevel = GameManager::kStoryLevels - 1;

}  // namespace

using ui::enable;
using ui::entry;
using ui::show;

// Both modes log a number counted from 1: storylevel starts at 0 and gets one added, LevelID
// starts at 1 already. A win on storylevel 0 logs "Story_Mode_Success_Level_1", one on LevelID 3
// logs "Level_Mode_Success_Level_3". Without analytics, or with a number out of range, nothing is
// logged.
void GameManager::logLevelEvent(const std::string& kind) {
    auto* analytics = world().system<kits::Analytics>();
    if (!analytics) return;
    if (keys::isStoryMode(Mode)) {
        if (storylevel >= 0 && storylevel <= kStoryLevels) {
            analytics->logEvent("Story_Mode_" + kind + "_Level_" + std::to_string(storylevel + 1));
        }
    } else if (LevelID >= 1 && LevelID <= kLevels) {
        analytics->logEvent("Level_Mode_" + kind + "_Level_" + std::to_string(LevelID));
    }
}

// Lvl 4 is passed on as 4, while 9 is capped to 8.
void GameManager::recordProgress() {
    // The last level has no next one: recording past it would save a "Level" and "SavedQuest"
    // of 10, outside the levels, and the next launch would open a level that sets up nothing.
    // Its progress is the last level itself, replayable, with every level unlocked.
    if (auto* progress = gameObject().getComponent<CLProgress>())
        progress->updateLevel(std::string(keys::kLevel), std::min(Lvl, kLastLevel - 1));
}

void GameManager::freezeDrivenCar() {
    if (engine::GameObject* car = drivenCar()) {
        if (auto* body = car->getComponent<engine::Rigidbody>())
            body->setConstraints(engine::constraints::kFreezeAll);
    }
}

// ---- the win ------------------------------------------------------------------------------

void GameManager::levelcomplete() {
    // The reward is saved right here, while the screens started by success() come three seconds
    // later. The sum saturates, so a very high total cannot overflow. levelup marks a win whose
    // progress is still to be recorded; the exit buttons clear it.
    decreasetime = false;
    levelup = true;
    success();
    TotalScore = saturatingAdd(TotalScore, kWinCoins);
    ScorePoints = TotalScore;
    SavedState::of(world()).setInt(keys::kTotalScore, TotalScore);
}

Fare GameManager::fare() const {
    if (keys::isStoryMode(Mode) && storylevel >= 0 && storylevel < kStoryLevels &&
        kStoryTable[static_cast<size_t>(storylevel)].wonWhenTimeRunsOut)
        return Fare::None;
    return m_fareAboard ? Fare::Aboard : Fare::Waiting;
}

void GameManager::success() {
    // A finish pays (levelcomplete has marked it); a level won by lasting its clock does not.
    const OutcomeText words = winText(levelup ? kWinCoins : 0, fare());
    ui::setText(SuccessTitle, words.title);
    ui::setText(SuccessText, words.message);
    if (engine::GameObject* popup = Success_PopUp.get()) {
        if (auto* summary = popup->getComponent<WinSummary>()) {
            const auto* points = gameObject().getComponent<ScoreUpdate>();
            summary->present(levelup ? kWinCoins : 0, timeleft, points ? points->scoregot : 0);
        }
    }
    // The tank's warning has nothing more to say once the fare is won.
    show(fuelWarnning, false);
    if (gasImageAnimator) gasImageAnimator->setEnabled(false);
    startSequence(LevelCompleted());
}

engine::TimedSequence GameManager::LevelCompleted() {
    controloffsuccess();
    enterState(RunState::Won);
    burstSuccessParticles();
    ui::enableComponent<engine::Image>(Pause_button, false);
    failedcount = 0;
    co_await engine::seconds(3.0f);
    successsound();
    logLevelEvent("Success");
    showSuccess();
}

void GameManager::showSuccessPopup() {
    show(Success_PopUp, true);
    show(canvasother, false);
    setTimeScale(0.0f);
    if (ads()) ads()->ShowNativeBanner();
}

// All offers go off first so that at most one is shown. For an index outside the list entry()
// gives null, which show() ignores: the panel then opens without a car.
void GameManager::showCarOffer(int display) {
    ui::showAll(cars, false);
    show(ui::entry(cars, display), true);
    show(Carpanel, true);
}

// Ownership is saved before the popup opens, so the next win on this level finds the key at 1 and
// shows the level's own kind of screen.
void GameManager::showUnlocked(std::string_view carKey) {
    SavedState::of(world()).setInt(carKey, 1);
    show(Unlocked_PopUp, true);
    setTimeScale(0.0f);
}

void GameManager::showSuccess() {
    setChaseCamera(false);
    if (keys::isStoryMode(Mode)) {
        ui::showAll(vehicle, false);
        show(Success_PopUp, true);
        if (ads()) ads()->ShowNativeBanner();
    } else {
        // A level outside the table gets the default screen: the success popup, with no unlock.
        const WinScreen win = level >= 0 && level < kLevels
                                  ? kLevelTable[static_cast<size_t>(level)].win
                                  : WinScreen{};
        // At level 3 the first win unlocks "car1" and shows only that; once the key is saved as 1,
        // a later win shows car offer 1.
        if (!win.unlocks.empty() && SavedState::of(world()).getInt(win.unlocks) != 1) {
            showUnlocked(win.unlocks);
        } else {
            switch (win.kind) {
                case WinScreen::Kind::SuccessPopup:
                    ui::showAll(vehicle, false);
                    showSuccessPopup();
                    break;
                case WinScreen::Kind::CarOffer:
                    showCarOffer(win.carOffer);
                    // In the table only level 7 asks for this. Behind the other offers time is
                    // left alone until buycarNo() opens the success popup.
                    if (win.stopsTime) {
                        show(canvasother, false);
                        setTimeScale(0.0f);
                    }
                    break;
                case WinScreen::Kind::RatingPrompt:
                    show(RateUs_PopUp, true);
                    timeleft = 300.0f;
                    break;
            }
        }
    }
    enable(MinimappCanvas, false);
}

// ---- the loss -----------------------------------------------------------------------------

void GameManager::showfailure() {
    // A won run stays won: nothing that comes after the finish takes the win back.
    if (m_state == RunState::Won) return;
    const OutcomeText words = lossText(lossCause, fare());
    ui::setText(FailedTitle, words.title);
    ui::setText(FailedText, words.message);
    ui::setText(SkipLevelText, skipOfferText(lossCause, fare()));
    takeBackTheScreen();
    setChaseCamera(true);
    if (audioSource && Failsound) audioSource->playOneShot(Failsound, 0.7f);
    show(canvasother, false);
    Failedwindow();
    freezeDrivenCar();
    logLevelEvent("Fail");
}

void GameManager::takeBackTheScreen() {
    // A loss can come while a passenger boards or a story scene runs: the popups' layer, the
    // driving view and a clear screen come back, or the loss could be neither seen nor pressed.
    enable(othercanvas, true);
    show(entry(AnimCamera, chosenCar), false);
    show(entry(AnimCameraStory, storylevel), false);
    if (engine::Camera* main = MainCamera.get()) main->gameObject().setActive(true);
    for (const auto* overlay :
         {&fdpanelObject, &fdpanel1Object, &TextgoHospital, &text1, &text2, &text3, &text4}) {
        show(*overlay, false);
    }
}

// Losses alternate by parity: the first and third open the failure popup, the second and fourth
// the skip offer. The count goes up before the test, so a first loss is tested as 1.
void GameManager::Failedwindow() {
    ++failedcount;
    if (failedcount % 2 != 0) {
        show(Failed_PopUp, true);
    } else {
        show(SkipLevel_PopUp, true);
        freezeDrivenCar();
    }
    enterState(RunState::Failed);
}

// ---- leaving the outcome screens ----------------------------------------------------------

void GameManager::next() {
    Play_ButtonClickSound();
    levelup = false;
    SavedState saved = SavedState::of(world());
    if (keys::isStoryMode(Mode)) {
        // The saved story level wraps: 3 becomes 4, but 4 gives 5, past the last level, and 0 is
        // saved. The saturating add keeps a huge saved value from overflowing before that test.
        const int nextStory = saturatingAdd(saved.getInt(keys::kStoryLevel), 1);
        saved.setInt(keys::kStoryLevel, nextStory > kLastStoryLevel ? 0 : nextStory);
        if (ads()) ads()->HideNativeBanner();
        world().loadScene("MainScene");
    } else if (Lvl == kLastLevel) {
        world().loadScene("MainMenu");
        if (ads()) ads()->HideNativeBanner();
    } else {
        recordProgress();
        world().loadScene("crazylevelscene");
    }
    failedcount = 0;
    // The success popup stopped time; without this the next scene would inherit a scale of 0.
    setTimeScale(1.0f);
    if (ads()) {
        ads()->HideNativeBanner();
        ads()->ShowInterstitial();
    }
}

// Unlike next() and Home() this keeps failedcount, so a first loss, a restart and another loss
// make 2 and bring the skip offer. Time and audio are both released because the Paused state stops
// both.
void GameManager::Restart() {
    Play_ButtonClickSound();
    world().loadScene("MainScene");
    setTimeScale(1.0f);
    pauseAudio(false);
    logLevelEvent("Restart");
    if (ads()) ads()->HideNativeBanner();
}

void GameManager::Home() {
    Play_ButtonClickSound();
    failedcount = 0;
    world().loadScene("MainMenu");
    // Only a win still pending is recorded, and clearing the flag keeps it from being recorded
    // twice.
    if (levelup) {
        recordProgress();
        levelup = false;
    }
    setTimeScale(1.0f);
    pauseAudio(false);
    logLevelEvent("Home");
    if (ads()) ads()->HideNativeBanner();
}

void GameManager::offCanvasother() {
    Play_ButtonClickSound();
    if (levelup) {
        recordProgress();
        levelup = false;
    }
    show(canvasother, false);
    world().loadScene("inapppurchase");
    setTimeScale(0.0f);  // the garage sets it back when it opens
}

void GameManager::buycarNo() {
    Play_ButtonClickSound();
    ui::showAll(vehicle, false);
    // "Not now" gives way to the success popup, which stops time behind it like every other.
    show(Carpanel, false);
    showSuccessPopup();
}

// Leads to the success popup whatever the level's own kind of screen is. Time is still stopped
// from showUnlocked().
void GameManager::unlockedok() {
    Play_ButtonClickSound();
    show(Success_PopUp, true);
    show(Unlocked_PopUp, false);
    show(RateUs_PopUp, false);
    if (ads()) ads()->ShowNativeBanner();
}

// Swaps the popups directly, since Failedwindow() would count the same loss again and upset the
// alternation.
void GameManager::skiplevelcancel() {
    Play_ButtonClickSound();
    show(SkipLevel_PopUp, false);
    show(Failed_PopUp, true);
    enterState(RunState::Failed);
}

void GameManager::skipno() {
    Play_ButtonClickSound();
    // Back to driving, with the minimap left off.
    enterState(RunState::Running);
    enable(MainCanvas, true);
    enable(othercanvas, true);
    // Has to follow enterState(), because the Running look switches the minimap on.
    enable(MinimappCanvas, false);
}

// The mark is saved before the video is asked for, so it stays set even when there is no ads
// manager.
void GameManager::watch() {
    Play_ButtonClickSound();
    SavedState::of(world()).setInt(keys::kSkipLevelAsked, 1);
    if (ads()) ads()->ShowRewardedVideo();
}

void GameManager::successsound() {
    if (audioSource && Success) audioSource->playOneShot(Success, 0.5f);
}

void GameManager::Exit() {
    Play_ButtonClickSound();
    if (auto* application = world().system<engine::Application>()) application->quit();
}

}  // namespace game
