#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/render_components.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/level_table.h"
#include "game/level/outcome_texts.h"
#include "game/level/run_state.h"
#include "game/rating/rating_prompt.h"
#include "game/state/car_count.h"

namespace kits {
class Minimap;
}

namespace game {

class AudioManager;
class MediationManager;
class Tutorials;

/// Runs the level scene "MainScene" in both modes: reads the saved state when the scene loads,
/// places the car, shows the level-info popup, runs the countdown once the player confirms it,
/// and owns the level's interface (driving controls, pause, info and settings, the outcome
/// popups) and the end of the run: win, loss, next, restart, home and the car offers. Every
/// handler bound to a button plays the click once.
class GameManager : public engine::Component {
  public:
    static constexpr int kLevels = static_cast<int>(kLevelTable.size());
    static constexpr int kStoryLevels = static_cast<int>(kStoryTable.size());
    static constexpr int kCars = kCarCount;

    /// The controller of the level scene, while that scene lives. Values that must outlive the
    /// scene (the last level's numbers, for a reward earned later) are kept in LevelRecord.
    static inline engine::Ref<GameManager> inst;

    /// Failures since the last win, `next` or `Home`, for the whole run.
    static int failedCount() { return failedcount; }

    // ---- level state ----
    int Mode = 0;  ///< 0 level mode, 1 story mode
    int storylevel = 0;
    int level = 0;          ///< the index of the per-level objects (level mode)
    int LevelID = 0;        ///< the level number players and analytics see, 1 … 10
    float timeleft = 0.0f;  ///< seconds of scaled game time
    std::chrono::milliseconds t{0};
    std::string answer;  ///< the remaining time as shown, "mm:ss"
    bool decreasetime = false;
    bool failer = false;
    bool levelup = false;
    /// What ends the run when `showfailure` runs; whatever ends a run sets it first (the
    /// clock when nothing else did).
    LossCause lossCause = LossCause::Time;
    int TotalScore = 0;
    int ScorePoints = 0;
    int scoretowin = 50;
    int ScoreObtained = 0;

    // ---- scene configuration ----
    engine::Ref<engine::Canvas> MainCanvas;
    engine::Ref<engine::Canvas> othercanvas;
    engine::Ref<engine::Canvas> ControlCanvas;
    engine::Ref<engine::Canvas> MinimappCanvas;
    engine::Ref<engine::GameObject>
        canvasother;  ///< carries the canvas group whose interactivity is switched

    engine::Ref<engine::GameObject> LvlInfo_PopUp;
    engine::Ref<engine::GameObject> Info_PopUp;
    engine::Ref<engine::GameObject> Pause_PopUp;
    engine::Ref<engine::GameObject> Success_PopUp;
    engine::Ref<engine::GameObject> Failed_PopUp;
    engine::Ref<engine::GameObject> SkipLevel_PopUp;
    engine::Ref<engine::GameObject> Unlocked_PopUp;
    engine::Ref<engine::GameObject> RateUs_PopUp;

    engine::Ref<engine::GameObject> Pause_button;
    engine::Ref<engine::GameObject> LvlInfoOk_button;
    engine::Ref<engine::GameObject> AddFuelBtn;
    engine::Ref<engine::GameObject> GasImage;  ///< the fuel icon beside FuelBar
    engine::Ref<engine::GameObject> infoBtn;
    engine::Ref<engine::GameObject> usePanel;
    engine::Ref<engine::Text> useHint;  ///< the hint in usePanel
    engine::Ref<engine::GameObject> scorebg;
    engine::Ref<engine::GameObject> Timebar;
    engine::Ref<engine::GameObject> timer;

    // ---- fuel, damage and the passenger's talk ----
    engine::Ref<engine::Image> FuelBar;              ///< fill 1 is a full tank
    engine::Ref<engine::Image> DemageBar;            ///< fill 1 is an undamaged car
    engine::Ref<engine::Animator> gasImageAnimator;  ///< the fuel icon's low-fuel blinking
    engine::Ref<engine::GameObject> fuelWarnning;
    engine::Ref<engine::GameObject> fuelPopup;  ///< the tank-full message
    engine::Ref<engine::GameObject> pasgTalk;
    engine::Ref<engine::GameObject> DriverTalk;

    // The outcome popups' words, written when the run ends: they say what happened.
    engine::Ref<engine::Text> SuccessTitle;
    engine::Ref<engine::Text> SuccessText;
    engine::Ref<engine::Text> FailedTitle;
    engine::Ref<engine::Text> FailedText;
    engine::Ref<engine::Text> SkipLevelText;
    /// The level card's heading: a fare, or a shift for the level won by lasting the clock.
    engine::Ref<engine::Text> LvlInfoTitle;

    engine::Ref<engine::Text> LevelInfo;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Text> Timeremain;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> ScoreObtainedtext;

    std::array<std::string, kLevels> Leveltext;
    std::array<std::string, kStoryLevels> StoryLeveltext;

    std::vector<engine::Ref<engine::GameObject>> Player;     ///< one per garage car index
    std::vector<engine::Ref<engine::GameObject>> PlayerPos;  ///< start pose per level
    std::vector<engine::Ref<engine::GameObject>>
        Levels;  ///< per level; the first child is its first destination
    std::vector<engine::Ref<engine::GameObject>> Stars;
    std::vector<engine::Ref<engine::GameObject>> vehicle;  ///< per story level
    std::vector<engine::Ref<engine::GameObject>> StoryLevel;
    std::vector<engine::Ref<engine::GameObject>> startposition;
    std::vector<engine::Ref<engine::GameObject>> Endposition;
    std::vector<engine::Ref<engine::GameObject>> finalPosition;
    std::vector<engine::Ref<engine::GameObject>> DirArrow;       ///< one per garage car index
    std::vector<engine::Ref<engine::GameObject>> DirArrowStory;  ///< one per story level
    /// The boarding cameras, one per garage car index, shown while a passenger boards.
    std::vector<engine::Ref<engine::GameObject>> AnimCamera;
    /// The story cars' boarding cameras and seated passengers, by story level: the garage's
    /// cars, which AnimCamera belongs to, are not in a story level.
    std::vector<engine::Ref<engine::GameObject>> AnimCameraStory;
    std::vector<engine::Ref<engine::GameObject>> InplayerStory;
    /// The door animators ("DoorOpen") by garage car index; only cars 0 and 1 have one.
    std::vector<engine::Ref<engine::Animator>> dooropen;
    engine::Ref<engine::GameObject> Carpanel;
    std::vector<engine::Ref<engine::GameObject>> cars;  ///< the four car offers inside Carpanel

    engine::Ref<engine::Camera> MainCamera;  ///< taken when the scene loads
    engine::Ref<engine::GameObject> SecCamera;
    engine::Ref<engine::GameObject> MainCam;    ///< carries the follow camera (VehicleCamera)
    engine::Ref<engine::GameObject> cameraNew;  ///< carries the orbit camera
    // The story's cutscene cameras: showing one is activating its object.
    engine::Ref<engine::GameObject> camera1;
    engine::Ref<engine::GameObject> camera1level1;
    engine::Ref<engine::GameObject> camera1level2;
    engine::Ref<engine::GameObject> camera2level2;
    engine::Ref<engine::GameObject> camera1level3;
    engine::Ref<engine::GameObject> camera2level3;
    engine::Ref<engine::GameObject> camera3level3;
    engine::Ref<engine::GameObject> camera4level3;
    engine::Ref<engine::GameObject> camera1level4;
    engine::Ref<engine::GameObject> camera2level4;
    engine::Ref<engine::GameObject> camera3level4;
    engine::Ref<engine::GameObject> final2camera;

    // The story's cast and props, its captions and its dialogue panels.
    engine::Ref<engine::GameObject> boy;
    engine::Ref<engine::GameObject> oldman1;
    engine::Ref<engine::GameObject> oldman2;
    engine::Ref<engine::GameObject> public1;
    engine::Ref<engine::GameObject> public2;
    engine::Ref<engine::GameObject> phoneMan;
    engine::Ref<engine::GameObject> man1;
    engine::Ref<engine::GameObject> manwalk;
    engine::Ref<engine::GameObject> taxi;
    engine::Ref<engine::GameObject> redcar;
    engine::Ref<engine::GameObject> TextgoHospital;
    engine::Ref<engine::GameObject> text1;
    engine::Ref<engine::GameObject> text2;
    engine::Ref<engine::GameObject> text3;
    engine::Ref<engine::GameObject> text4;
    engine::Ref<engine::GameObject> panel1;
    engine::Ref<engine::GameObject> panel2;
    engine::Ref<engine::GameObject> panel3;
    engine::Ref<engine::GameObject> panel4;

    /// The win's confetti (a ConfettiBurst); shown with the level-info popup, it bursts only
    /// at the win.
    engine::Ref<engine::GameObject> SuccessPArticles;
    engine::Ref<engine::GameObject> settingsPanel;  ///< the object whose Animator slides the panel
    engine::Ref<engine::Animator> settingpanel;     ///< taken when the scene loads
    engine::Ref<engine::GameObject> fdpanelObject;  ///< the story's dialogue panels
    engine::Ref<engine::GameObject> fdpanel1Object;
    engine::Ref<engine::Animator> fdpanel;
    engine::Ref<engine::Animator> fdpanel1;

    engine::Ref<engine::AudioSource> audioSource;  ///< the controller's own source, also the music
    engine::Ref<engine::GameObject> AudioSrc;      ///< its source plays the clicks
    engine::AudioClipRef sound_touch;
    engine::AudioClipRef levelBgTrack;
    engine::AudioClipRef storyBgTrack;
    engine::AudioClipRef sound1, sound2, sound3, sound4;  ///< the story's stings
    engine::AudioClipRef Success;
    engine::AudioClipRef Failsound;
    engine::AudioClipRef checksound;  ///< a checkpoint ring passed, a passenger boarded
    static constexpr float kCheckSoundVolume = 7.0f;  ///< how loud `checksound` plays
    engine::Ref<AudioManager> theAM;
    engine::Ref<kits::Minimap> miniM;
    engine::Ref<Tutorials> tutorial;
    /// The rating prompt inside RateUs_PopUp.
    RatingPrompt ratingPrompt;

    ~GameManager() override;

    // ---- the run ----
    /// The phase the run is in; every change goes through enterState.
    RunState runState() const { return m_state; }
    void PlayerOn();
    void startok();
    void controlon();
    void controloff();
    void controloffsuccess();
    void PauseMenu();
    void Resume();
    void showinfo();
    void Hideinfo();
    void Settings();
    void ShowScore();
    void UpdateScore(int scr);
    void Play_ButtonClickSound();

    // ---- fuel, damage and the passenger's talk ----
    /// Burns this frame's fuel; the countdown calls it every running frame.
    void FuelBarFn();
    /// The add-fuel button: fills the tank.
    void AddingFuelFn();
    /// A traffic car has hit the player's car.
    void DemageBarFn();
    /// A passenger has boarded: the two lines of their talk with the driver. From here a loss
    /// is a fare lost with the passenger aboard.
    void dailogFn();
    /// Fuel burnt per second of game time in this run.
    float fuelRate() const;

    // ---- the end of the run ----
    void levelcomplete();
    void success();
    void showfailure();
    void showSuccess();
    void Failedwindow();
    void next();
    void Restart();
    void Home();
    void offCanvasother();
    void buycarNo();
    void unlockedok();
    void skiplevelcancel();
    void skipno();
    void watch();
    void successsound();
    void Exit();

    // ---- the rating prompt after a won level (no clicks of their own) ----
    void StarsSelection(int number);
    void SendEmail();
    /// Opens this game's store page, then hides the native banner; the popup stays.
    void RateUs();
    /// Goes on as `next` does.
    void CommentUs();

    // ---- the story's scenes ----
    /// The openings again (no scene event calls them in this game).
    void lvl1();
    void cutscenelevel2();
    /// The dialogue panels' buttons: each continues its opening.
    void ok1();
    void ok2();
    void ok22();
    void ok44();
    /// The pick-up scenes of story levels 0 to 3: a fade while the passenger gets in, then the
    /// arrow turns to the destination and the car is let go.
    void waitforend1();
    void fadelevel1();
    void fadeforL3();
    void fadeforL4();
    /// The fade at a story finish, under the switch to its ending camera.
    void cutsceneFade();
    /// A fade under which the destination replaces the pick-up.
    void fadepanel();

    /// The time as the countdown shows it: minutes and seconds, two digits each.
    static std::string formatTime(float seconds);
    static std::string formatTime(std::chrono::milliseconds remaining);

    /// The car of this run: `vehicle`[storylevel] in story mode, the garage's car otherwise.
    engine::GameObject* drivenCar() const;

  protected:
    void awake() override;
    void start() override;
    void update() override;

  private:
    /// The ad manager of the run, or null in a build without ads.
    static MediationManager* ads();

    engine::TimedSequence Okbutton();
    engine::TimedSequence camactive();
    engine::TimedSequence LevelCompleted();
    engine::TimedSequence Tankful();
    engine::TimedSequence dailog();

    void setUpLevelMode();
    void setUpStoryMode();
    /// While the tank is low the minimap shows the way to the nearest refuelling stop, and a
    /// column of light stands over it.
    void showWayToFuel(bool low);

    engine::TimedSequence level1();
    engine::TimedSequence level2();
    engine::TimedSequence level22();
    engine::TimedSequence level3();
    engine::TimedSequence level33();
    engine::TimedSequence level333();
    engine::TimedSequence level4();
    engine::TimedSequence level44();
    engine::TimedSequence waitforendL1();
    engine::TimedSequence fadeforlevel1();
    engine::TimedSequence textL1();
    engine::TimedSequence fadeforlevel3();
    engine::TimedSequence fadeforlevel4();
    engine::TimedSequence fadeToDestination(std::function<void()> castChanges,
                                            bool turnsGarageArrow);
    engine::TimedSequence panelfadefopCutScene();
    engine::TimedSequence panelfade();
    /// The story's hand-over of the car after an opening: the interface back and, unless the
    /// level's card follows to hand it over, the countdown on.
    void resumeDriving(bool cardFollows);
    /// The end of every pick-up scene: the interface back, the boarding done, the car let go.
    void endPickUpScene();
    void playStoryMusic(const engine::AudioClipRef& clip);
    void placeCar(engine::GameObject* car, engine::GameObject* pose);
    /// The win's confetti over the car of this run, in view of whichever camera shows the win.
    void burstSuccessParticles();
    engine::GameObject* selectedCar() const;
    /// Points the chase, preview and orbit cameras and the minimap at the car of this run.
    void followDrivenCar();
    /// Moves the run to `next` and applies what that state fixes (time scale, sound, the
    /// driving controls, minimap, pause button, side controls and the medium banner).
    void enterState(RunState next);
    /// Shows or hides the driving controls and switches the cars' seats with them.
    void setDriving(bool on);
    void setTimeScale(float scale);
    void pauseAudio(bool paused);
    void setChaseCamera(bool enabled);
    void showLevelObjects();
    void freezeDrivenCar();
    void recordProgress();
    /// "Level_Mode_" / "Story_Mode_" + kind + "_Level_" + number; nothing for other modes.
    void logLevelEvent(const std::string& kind);
    void showSuccessPopup();
    /// Gives the screen back to the outcome: the popups' layer, the driving view, no fade.
    void takeBackTheScreen();
    void showCarOffer(int display);
    /// Where this run's passenger is.
    Fare fare() const;
    void showUnlocked(std::string_view carKey);

    int Lvl = 0;
    int num = 0;
    bool m_fareAboard = false;
    RunState m_state = RunState::Briefing;
    std::vector<engine::Ref<engine::GameObject>> m_fuelStops;  ///< the city's, once looked up
    static inline int failedcount = 0;
};

}  // namespace game
