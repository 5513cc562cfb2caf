/*
 * Plays the level scene from its saved keys to its end states and checks what a player would see,
 * hear and have logged. Apart from the countdown-text check, the tests share one shape: enterLevel
 * stores keys and loads the scene, startRun presses OK, then a test shortens the clock, teleports
 * the car or calls a handler and steps frames. Sixty frames make one second, so frame counts
 * double as timings. Saved keys outlast a scene load within a test, while the GameManager does
 * not, so each load hands back a new reference to use. Analytics events and one-shot sounds are
 * drained before an action so that the following check sees just what that action caused.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/main_camera.h"
#include "engine/ui/button.h"
#include "game/ads/mediation_manager.h"
#include "game/frontend/gameplay.h"
#include "game/level/game_manager.h"
#include "game/level/tutorials.h"
#include "game/level/vehicle_camera.h"
#include "game/state/saved_state.h"
#include "kits/ads/ad_networks.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/analytics/analytics.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/car_controls.h"
#include "kits/vehicle/drive_inputs.h"
#include "scenes/main_scene.h"
#include "tests/scenes/level_scene_fixture.h"

namespace {

using game::GameManager;

using LevelSceneTest = testing_support::LevelSceneFixture;

// Fractions of a second are cut off, not rounded: 65.5 shows as 01:05 and 0.4 as 00:00. Whole
// hours are dropped, so 3600 wraps to 00:00, and a clock that has run below zero reads 00:00
// instead of a negative time.
TEST(CountdownTextTest, MinutesAndSecondsWithoutHours) {
    for (const auto& [seconds, shown] : {std::pair{300.0f, "05:00"},
                                         {65.5f, "01:05"},
                                         {150.0f, "02:30"},
                                         {0.4f, "00:00"},
                                         {3600.0f, "00:00"},
                                         {-2.0f, "00:00"}}) {
        EXPECT_EQ(GameManager::formatTime(seconds), shown) << seconds;
    }
}

// The stored level counts from 0 while the event name counts from 1, so level 5 is announced as
// Level_6. The same stored index picks the info text, the start position and the Levels entry.
TEST_F(LevelSceneTest, EachLevelStartsWithItsOwnClockAndAnnouncesItself) {
    struct Case {
        int level;
        const char* firstShown;
        const char* event;
    };
    for (const Case c : {Case{0, "05:00", "Level_Mode_Start_Level_1"},
                         Case{5, "02:30", "Level_Mode_Start_Level_6"},
                         Case{7, "03:20", "Level_Mode_Start_Level_8"},
                         Case{9, "03:20", "Level_Mode_Start_Level_10"}}) {
        GameManager& gm = enterLevel({{"Level", c.level}, {"OnBoardMs", 1}});
        EXPECT_TRUE(active("LvlInfo_PopUp"));
        EXPECT_EQ(text("LevelInfo"), gm.Leveltext[static_cast<size_t>(c.level)]);
        EXPECT_TRUE(active("Player[0]")) << "the chosen car is placed";
        EXPECT_EQ(object("Player[0]").transform().position(),
                  object("PlayerPos[" + std::to_string(c.level) + "]").transform().position());
        EXPECT_TRUE(object("Levels[" + std::to_string(c.level) + "]").child(0)->activeInHierarchy())
            << "the first destination is shown";
        // Drops whatever loading the scene logged, so the list compared below holds just the
        // events of pressing OK.
        analytics().takeEvents();
        startRun(gm);
        // startRun stops after the first running frame, so the text still shows the full time;
        // more frames here would make the expected value depend on the elapsed time.
        EXPECT_EQ(text("Timeremain"), c.firstShown) << c.level;
        EXPECT_EQ(analytics().takeEvents(), std::vector<std::string>{c.event});
        EXPECT_TRUE(gm.ControlCanvas->enabled());
        EXPECT_FALSE(active("LvlInfo_PopUp"));
    }
}

// enterLevel has already run one frame, so 59 more make 60, and the button must still be off. The
// single frame after that switches on the button and the second banner together. An extra frame
// anywhere before the first check would break it.
TEST_F(LevelSceneTest, TheOkButtonComesOneSecondAfterThePopup) {
    enterLevel({{"Level", 3}, {"OnBoardMs", 1}});
    auto* ok = object("LvlInfoOk_button").getComponent<engine::Button>();
    frames(59);
    EXPECT_FALSE(ok->enabled());
    EXPECT_TRUE(sdk().banners().size() == 1) << "only the top banner before the OK shows";
    frames();
    EXPECT_TRUE(ok->enabled());
    EXPECT_EQ(sdk().banners().size(), 2u) << "the medium rectangle joins the OK";
}

TEST_F(LevelSceneTest, TheFirstEverLevelTeachesTheControlsBeforeThePopup) {
    // Leaving out OnBoardMs is what brings up the tutorial; the tests that want to go straight to
    // the popup store it as 1.
    GameManager& gm = enterLevel({{"Level", 0}});
    EXPECT_TRUE(active("Player[0]"));
    EXPECT_FALSE(gm.ControlCanvas->enabled());
    EXPECT_FALSE(active("LvlInfo_PopUp"));
    auto& tutorials = *object("GameManager").getComponent<game::Tutorials>();
    engine::GameObject& panel = *tutorials.tutorialPanel;
    ASSERT_EQ(panel.childCount(), 3u);
    EXPECT_TRUE(panel.child(0)->activeInHierarchy());
    tutorials.tutorialOk();
    EXPECT_FALSE(panel.child(0)->activeSelf());
    EXPECT_TRUE(panel.child(1)->activeInHierarchy());
    // Two presses are needed here: the first leaves page 1 for page 2, the last of the three, and
    // the second goes past it, which hides the panel and opens the level-info popup.
    tutorials.tutorialOk();
    tutorials.tutorialOk();  // past the last page: the run is handed over
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(active("LvlInfo_PopUp"));
    EXPECT_EQ(saved().getInt("OnBoardMs"), 1);
    EXPECT_FALSE(saved().hasKey("onbod")) << "finished in level mode";

    // OnBoardMs is not passed this time, so skipping the tutorial rests on the value that
    // finishing it saved above.
    enterLevel({{"Level", 0}});
    EXPECT_TRUE(active("LvlInfo_PopUp")) << "seen once, never again";
    EXPECT_FALSE(object("tutorialPanel").activeSelf());
}

TEST_F(LevelSceneTest, RunningOutOfTimeFailsALevelOnceAndWinsTheTimedStoryLevelOnce) {
    GameManager& gm = enterLevel({{"Level", 5}, {"OnBoardMs", 1}});
    startRun(gm);
    // About three frames of clock. The 30 frames that follow run well past the end, so a failure
    // handled again on a later frame would show up as a second event or a failed count above 1.
    gm.timeleft = 0.05f;
    analytics().takeEvents();
    frames(30);
    EXPECT_TRUE(gm.failer);
    EXPECT_TRUE(active("Failed_PopUp"));
    EXPECT_FLOAT_EQ(world().time().timeScale(), 0.2f);
    EXPECT_EQ(object("Player[0]").getComponent<engine::Rigidbody>()->constraints(), 126);
    EXPECT_EQ(analytics().takeEvents(), std::vector<std::string>{"Level_Mode_Fail_Level_6"});
    EXPECT_EQ(GameManager::failedCount(), 1);

    // Loading the story level replaces the controller, so gm must not be used from here on. The
    // failed count of 1 carries over the load, which is what gives the later check for 0 its
    // meaning: the win has to have reset it.
    GameManager& story = enterLevel({{"StoryMode", 1}, {"storylevel", 4}});
    EXPECT_TRUE(story.decreasetime) << "the timed story level runs at once";
    EXPECT_TRUE(active("vehicle[4]"));
    EXPECT_FALSE(active("DirArrowStory[4]"));
    // The clock takes about 3 frames to run out and the popup 180 more, about 183 in all, so
    // waiting 200 leaves a small margin.
    story.timeleft = 0.05f;
    analytics().takeEvents();
    frames(200);  // the win shows three seconds after the clock runs out
    EXPECT_TRUE(active("Success_PopUp"));
    EXPECT_EQ(analytics().takeEvents(), std::vector<std::string>{"Story_Mode_Success_Level_5"});
    EXPECT_EQ(GameManager::failedCount(), 0);
    EXPECT_EQ(saved().getInt("TotalScore"), 0) << "a timed win pays no coins";
}

TEST_F(LevelSceneTest, PauseAndInfoStopTheClockAndSettingsToggleThePanel) {
    GameManager& gm = enterLevel({{"Level", 2}, {"OnBoardMs", 1}});
    startRun(gm);
    frames(10);
    gm.PauseMenu();
    // Read after the pause with no frame in between, so a clock that still ticked during the next
    // 60 frames would differ from it.
    const float frozen = gm.timeleft;
    frames(60);
    EXPECT_FLOAT_EQ(gm.timeleft, frozen);
    EXPECT_TRUE(active("Pause_PopUp"));
    EXPECT_TRUE(world().system<engine::AudioSystem>()->paused());
    gm.Resume();
    frames(2);
    EXPECT_LT(gm.timeleft, frozen);
    EXPECT_TRUE(object("MainCam").getComponent<game::VehicleCamera>()->enabled());
    gm.showinfo();
    EXPECT_FLOAT_EQ(world().time().timeScale(), 0.0f);
    gm.Hideinfo();
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);

    auto* panel = object("settingpanel").getComponent<engine::Animator>();
    // An odd number of presses ends with the panel open: open, closed, open. Checking both flags
    // shows that each press sets one and clears the other, so the animator is not left with the
    // two true at once.
    for (int press = 1; press <= 3; ++press) gm.Settings();
    EXPECT_TRUE(panel->getBool("open"));
    EXPECT_FALSE(panel->getBool("close"));
}

// Pause and info stop all game sound at their press: their own click is still heard then, once,
// and not again when the game resumes.
TEST_F(LevelSceneTest, EveryPressClicksOnceAtThePressEvenWhenItPausesTheGame) {
    GameManager& gm = enterLevel({{"Level", 2}, {"OnBoardMs", 1}});
    startRun(gm);
    auto& audio = *world().system<engine::AudioSystem>();
    // The order matters: each button that pauses is followed by the one that undoes it, so each
    // press meets the game in the state where a player could make it.
    for (const char* button :
         {"Pause_button", "Resume_button", "infoBtn", "Hideinfo_button", "SettingsButton"}) {
        // Empties the record so that each press is judged alone. A click held back by the pause
        // and replayed on resume would then appear under the next button, marked "again".
        audio.takeOneShots();
        object(button).getComponent<engine::Button>()->click();
        // Half a second of frames gives a late or repeated sound time to appear before the record
        // is read.
        frames(30);
        std::vector<std::string> heard;
        for (const auto& shot : audio.takeOneShots()) {
            heard.push_back(shot.clip + (shot.resumed ? " again" : "") + " on " + shot.source);
        }
        EXPECT_EQ(heard, std::vector<std::string>{"touch on AudioSrc"}) << button;
    }
}

// Each phase of a run fixes the shared settings at once, whichever handler led there.
TEST_F(LevelSceneTest, EachPhaseOfTheRunSetsTimeSoundControlsAndMinimap) {
    using game::RunState;
    GameManager& gm = enterLevel({{"Level", 2}, {"OnBoardMs", 1}});
    // One row is an action and the state expected right after it. The four flags at the end are,
    // in order, sound paused, driving controls enabled, minimap enabled and pause button shown.
    struct Step {
        const char* name;
        std::function<void()> act;
        RunState state;
        float timeScale;
        bool audioPaused, driving, minimap, pauseButton;
    };
    // The rows build on one another and cannot be reordered: resume needs the pause before it, and
    // the time-out needs a running clock. The first row does nothing, as it checks what loading
    // the scene left behind. While paused or in info the driving controls stay enabled, and the
    // time scale of 0 is what holds the game still.
    const std::vector<Step> steps{
        {"level-info popup", [] {}, RunState::Briefing, 1.0f, false, false, false, false},
        {"OK", [&] { startRun(gm); }, RunState::Running, 1.0f, false, true, true, true},
        {"pause", [&] { gm.PauseMenu(); }, RunState::Paused, 0.0f, true, true, false, false},
        {"resume", [&] { gm.Resume(); }, RunState::Running, 1.0f, false, true, true, true},
        {"info", [&] { gm.showinfo(); }, RunState::Info, 0.0f, true, true, false, false},
        {"hide info", [&] { gm.Hideinfo(); }, RunState::Running, 1.0f, false, true, true, true},
        {"time out", [&] { runOutOfTime(gm); }, RunState::Failed, 0.2f, false, false, false, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(gm.runState(), step.state) << step.name;
        EXPECT_FLOAT_EQ(world().time().timeScale(), step.timeScale) << step.name;
        EXPECT_EQ(world().system<engine::AudioSystem>()->paused(), step.audioPaused) << step.name;
        EXPECT_EQ(gm.ControlCanvas->enabled(), step.driving) << step.name;
        EXPECT_EQ(gm.MinimappCanvas->enabled(), step.minimap) << step.name;
        EXPECT_EQ(active("Pause_button"), step.pauseButton) << step.name;
    }
}

// A run shows only its own mode's cars and markers, and the camera and the player's hands go
// to its own car: the garage's in level mode, the story's in story mode.
TEST_F(LevelSceneTest, EachModeShowsFollowsAndDrivesOnlyItsOwnCar) {
    // otherMode lists the objects that must stay hidden in this run; driven is the one car that
    // must be shown, followed by the camera and moved by the throttle.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> keys;
        int garageCar;
        std::string driven;
        std::vector<std::string> otherMode;
    };
    // Built before the cases because each case copies one of these lists.
    std::vector<std::string> storyObjects;
    std::vector<std::string> levelObjects;
    for (int s = 0; s < GameManager::kStoryLevels; ++s) {
        for (const char* field : {"vehicle", "StoryLevel", "startposition", "Endposition"})
            storyObjects.push_back(std::string(field) + "[" + std::to_string(s) + "]");
    }
    for (int car = 0; car < GameManager::kCars; ++car)
        levelObjects.push_back("Player[" + std::to_string(car) + "]");
    for (int level = 0; level < GameManager::kLevels; ++level) {
        levelObjects.push_back("Levels[" + std::to_string(level) + "]");
        levelObjects.push_back("Stars[" + std::to_string(level) + "]");
    }
    levelObjects.push_back("AddFuelBtn");
    // Stops before vehicle[4], the car the story cases drive; the other story cars must be hidden
    // even in story mode.
    for (int s = 0; s < 4; ++s) levelObjects.push_back("vehicle[" + std::to_string(s) + "]");

    // The garage choice of 2 is the same in the first two cases, yet it decides the car in level
    // mode alone: Player[2] there, vehicle[4] in the story. The third case shows that a StoryMode
    // of 2 is treated as story mode too.
    for (const Case& c :
         {Case{"level mode", {{"Level", 3}, {"OnBoardMs", 1}}, 2, "Player[2]", storyObjects},
          Case{"story mode",
               {{"StoryMode", 1}, {"storylevel", 4}, {"OnBoardMs", 1}},
               2,
               "vehicle[4]",
               levelObjects},
          Case{"stray mode value",
               {{"StoryMode", 2}, {"storylevel", 4}},
               0,
               "vehicle[4]",
               levelObjects}}) {
        // Keys left by the previous case would leak into this one; the last case, for instance,
        // has to run without OnBoardMs. The garage car must be set before the scene loads, as the
        // car is placed then.
        saved().deleteAll();
        for (const auto& [key, value] : c.keys) saved().setInt(key, value);
        game::gameplay::count = c.garageCar;
        GameManager& run = enterLevel({});
        for (const std::string& name : c.otherMode)
            EXPECT_FALSE(active(name)) << c.name << ": " << name;
        EXPECT_TRUE(active(c.driven)) << c.name;
        auto* chase = object("MainCam").getComponent<game::VehicleCamera>();
        EXPECT_EQ(chase->target.get(), &object(c.driven)) << c.name;

        startRun(run);
        // Goes in through the shared held input and not through a car, so that the seats decide
        // which car answers. It is held for 90 frames, 1.5 seconds, then let go.
        kits::DriveInputs::of(world()).held.throttle = 1.0f;
        frames(90);
        kits::DriveInputs::of(world()).held.throttle = 0.0f;
        EXPECT_GT(object(c.driven).getComponent<kits::Car>()->speed(), 2.0f) << c.name;
        world().forEachObject(
            [&](engine::GameObject& o) {
                if (auto* seat = o.getComponent<kits::CarControls>()) {
                    // Checked in both directions: the driven car's seat is on and the seat of any
                    // other car visited is off, so one throttle cannot move two cars.
                    EXPECT_EQ(seat->enabled(), o.name() == c.driven) << c.name << ": " << o.name();
                }
            },
            true);
        EXPECT_LT(glm::distance(object("MainCam").transform().position(),
                                object(c.driven).transform().position()),
                  16.0f)
            << c.name << ": the chase camera is behind the car";
    }
}

// The win's confetti: nothing of it before the win; at the win a burst of pieces round the
// car, in the picture of the camera that shows the win; gone again before the popup comes.
TEST_F(LevelSceneTest, TheWinsConfettiBurstsRoundTheCarInViewThenGoes) {
    struct Case {
        const char* name;
        int storyMode, level, storylevel;
        const char* car;
    };
    // Counts the pieces that are active in the hierarchy, so pieces under a hidden parent count as
    // none.
    const auto piecesShown = [&] {
        int shown = 0;
        for (const auto& piece : object("SuccessPArticles").children())
            shown += piece->activeInHierarchy() ? 1 : 0;
        return shown;
    };
    for (const Case c : {Case{"at the finish", 0, 1, 0, "Player[0]"},
                         Case{"when story level 4's clock runs out", 1, 0, 4, "vehicle[4]"}}) {
        // Both modes' keys are written in each case because the first case's values are still
        // saved when the second one loads.
        GameManager& gm = enterLevel({{"StoryMode", c.storyMode},
                                      {"Level", c.level},
                                      {"storylevel", c.storylevel},
                                      {"OnBoardMs", 1}});
        startRun(gm);
        frames(60);
        EXPECT_EQ(piecesShown(), 0) << c.name << ": nothing before the win";

        engine::GameObject& car = object(c.car);
        if (c.storyMode == 0) {
            engine::GameObject* finish = object("Levels[1]").findChild("Finish");
            ASSERT_NE(finish, nullptr);
            car.setTag("CAR");  // the pick-up re-tags the car
            // Just short of the finish first, so that the driving camera has come along
            // behind the car as it would on the way there.
            auto* body = car.getComponent<engine::Rigidbody>();
            // Half a unit above the finish, so that the car is dropped onto the spot and not set
            // into the ground.
            const glm::vec3 line = finish->transform().position() + glm::vec3{0, 0.5f, 0};
            body->teleport(line + glm::vec3{0, 0, -14.0f}, glm::quat{1, 0, 0, 0});
            frames(90);
            body->teleport(line, glm::quat{1, 0, 0, 0});
        } else {
            // Slightly more than one frame of clock, so the win comes by the ordinary countdown on
            // the second frame or so.
            gm.timeleft = 0.02f;
        }
        // Steps until the run is decided, by win or failure, but for 30 frames at most, so that a
        // win that never comes ends in a failed check below and not in an endless loop. Counting
        // from the decision keeps the later timings relative to the win.
        int waited = 0;
        while (!gm.levelup && !gm.failer && waited++ < 30) frames();
        frames(15);
        ASSERT_GT(piecesShown(), 30) << c.name;
        const engine::Camera* camera = engine::mainViewCamera(world());
        ASSERT_NE(camera, nullptr);
        // Taken from whichever camera is the main view at this moment, since the win may be shown
        // by another camera than the driving one.
        const engine::Transform& view = camera->transform();
        for (const auto& piece : object("SuccessPArticles").children()) {
            const glm::vec3 at = piece->transform().position();
            EXPECT_LT(glm::distance(at, car.transform().position()), 6.0f) << c.name;
            const glm::vec3 toPiece = at - view.position();
            // Both vectors have length 1, so the dot product is the cosine of the angle off the
            // view axis: above 0.6 means within about 53 degrees. A piece behind the camera gives
            // a negative value and fails.
            EXPECT_GT(glm::dot(glm::normalize(toPiece), view.forward()), 0.6f)
                << c.name << ": in the picture of " << camera->gameObject().name();
            EXPECT_LT(glm::length(toPiece), 30.0f) << c.name;
        }
        frames(150);  // 2.75 s after the win, before the popup at 3 s
        EXPECT_EQ(piecesShown(), 0) << c.name << ": the burst is over";
    }
}

TEST_F(LevelSceneTest, ALevelOutsideTheTableSetsUpNothingButTheBanner) {
    // One value above the table, one below zero and the largest 32-bit integer, where adding one
    // to get the level number would overflow.
    for (const int stored : {12, -3, std::numeric_limits<std::int32_t>::max()}) {
        GameManager& gm = enterLevel({{"Level", stored}, {"OnBoardMs", 1}});
        // Longer than the one second after which the OK button and the second banner come in a
        // normal level, so a popup or banner that was merely late would be caught.
        frames(90);
        EXPECT_FALSE(active("LvlInfo_PopUp")) << stored;
        EXPECT_FALSE(active("Player[0]"));
        EXPECT_FALSE(gm.decreasetime);
        EXPECT_FALSE(gm.failer);
        EXPECT_EQ(sdk().banners().size(), 1u);
    }
    // gm is gone with the loop, so the controller of the last load is read through inst. The last
    // value stored was the maximum, and LevelID must equal it instead of wrapping to a negative
    // number.
    EXPECT_EQ(GameManager::inst->LevelID, std::numeric_limits<std::int32_t>::max())
        << "the level number stops at the top of the range";
}

TEST_F(LevelSceneTest, ASkipEarnedAfterTheLevelIsGoneNamesThatLevel) {
    enterLevel({{"Level", 5}, {"OnBoardMs", 1}});
    // Replaces the level scene, which clears inst. The ad manager is still there, so the level
    // named in the event has to come from something that outlives the controller.
    loadScene("crazylevelscene", [](engine::Scene&) {});
    frames(2);
    EXPECT_EQ(GameManager::inst, nullptr) << "no controller outlives its scene";
    ASSERT_NE(game::MediationManager::Instance, nullptr);
    saved().setInt("skplvl", 1);
    analytics().takeEvents();
    game::MediationManager::Instance->ShowRewardedVideo();
    frames();
    // The reward is earned a frame after the video is requested, and the event is read a frame
    // after that. The stored level 5 is named as 6.
    ASSERT_TRUE(sdk().earn());
    frames();
    EXPECT_EQ(analytics().takeEvents(), std::vector<std::string>{"Level_Mode Skip_Level_No=6"});
    EXPECT_EQ(saved().getInt("SavedQuest"), 1);
}

// The skip names the level of the last run only when that run was of the skip's own mode: after
// a story run, a level-mode skip on the level selection names the level about to be played.
TEST_F(LevelSceneTest, ASkipAfterAStoryRunNamesNoLevelOfAnEarlierRun) {
    enterLevel({{"Level", 5}, {"OnBoardMs", 1}});
    // The story run has to come after the level run: it makes the last run one of the other mode,
    // so the earlier level 5 must no longer be used.
    enterLevel({{"StoryMode", 1}, {"storylevel", 2}});
    loadScene("crazylevelscene", [](engine::Scene&) {});
    frames(2);
    saved().setInt("StoryMode", 0);  // the garage's level mode
    saved().setInt("Level", 3);      // the level chosen, about to be played
    saved().setInt("skplvl", 1);
    analytics().takeEvents();
    game::MediationManager::Instance->ShowRewardedVideo();
    frames();
    ASSERT_TRUE(sdk().earn());
    frames();
    // Each possible source gives a different number: the old level run would name 6, the story run
    // 3, and the level now stored names 4.
    EXPECT_EQ(analytics().takeEvents(), std::vector<std::string>{"Level_Mode Skip_Level_No=4"});
}

}  // namespace
