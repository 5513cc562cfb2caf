/*
 * Plays taxi runs to their end inside a loaded level scene and checks what the ending leaves
 * behind: the popup shown, the time scale, saved keys, sounds, ads and analytics events. A test
 * saves the keys that pick a level, enters it, starts the run, then forces a win, a loss or a
 * button press and steps frames until the result is due. Saved values and the failure count
 * outlive a scene, so a loop sees what its earlier rounds left unless it writes them again. The
 * second half adds helpers that bring a level-mode or story run to the running state, board its
 * passenger and win it.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/level/passngr_move.h"
#include "game/level/tutorials.h"
#include "kits/ads/ad_settings.h"
#include "kits/ads/fallback_ad_network.h"
#include "tests/scenes/level_scene_fixture.h"

namespace {

using game::GameManager;
using LevelOutcomeTest = testing_support::LevelSceneFixture;

TEST_F(LevelOutcomeTest, FailuresAlternateBetweenThePopupAndTheSkipOfferAcrossRestarts) {
    // The failure count belongs to the class, not to one GameManager, so it has to start from zero
    // here or the alternation below could begin on the wrong foot.
    clearFailures(enterLevel({{"Level", 4}, {"OnBoardMs", 1}}));
    // Counts 1, 2 and 3 give popup, offer, popup: the skip offer comes on the even failure. The
    // level saved above stays in force, which is why the loop enters with no keys.
    for (const bool offer : {false, true, false}) {
        GameManager& gm = enterLevel({});
        startRun(gm);
        runOutOfTime(gm);
        EXPECT_EQ(active("Failed_PopUp"), !offer);
        EXPECT_EQ(active("SkipLevel_PopUp"), offer);
        EXPECT_FLOAT_EQ(world().time().timeScale(), 0.2f);
        gm.Restart();
    }
    EXPECT_EQ(GameManager::failedCount(), 3) << "a restart keeps the count";

    // A win, `next` and `Home` each start the count again.
    for (void (GameManager::*reset)() :
         {&GameManager::levelcomplete, &GameManager::next, &GameManager::Home}) {
        GameManager& gm = enterLevel({});
        startRun(gm);
        runOutOfTime(gm);
        // Without a loss on the books the zero checked below would prove nothing, so the count
        // must be above zero before the reset is called.
        ASSERT_GT(GameManager::failedCount(), 0);
        (gm.*reset)();
        EXPECT_EQ(GameManager::failedCount(), 0);
    }
}

TEST_F(LevelOutcomeTest, EachLevelsWinShowsItsOwnScreenAndPaysFourHundred) {
    // `level` is the zero-based index kept in the "Level" key, while analytics counts from one:
    // index 3 must log "Level_Mode_Success_Level_4".
    struct Case {
        int level;
        const char* shown;
        float timeScale;
        std::vector<std::pair<const char*, int>> keys;
    };
    // Levels 3 and 6 appear twice because their screen depends on a saved car key. With car1 at 0,
    // level 3 shows the unlock popup and sets the key to 1; with car1 already 1 it shows the car
    // offer instead, and level 6 falls back to the plain success popup. The car offer leaves time
    // running on 1, 3 and 5 but stopped on 7.
    for (const Case& c :
         {Case{0, "Success_PopUp", 0.0f, {}}, Case{1, "Carpanel", 1.0f, {}},
          Case{2, "RateUs_PopUp", 1.0f, {}}, Case{3, "Unlocked_PopUp", 0.0f, {{"car1", 0}}},
          Case{3, "Carpanel", 1.0f, {{"car1", 1}}}, Case{5, "Carpanel", 1.0f, {}},
          Case{6, "Unlocked_PopUp", 0.0f, {{"car2", 0}}},
          Case{6, "Success_PopUp", 0.0f, {{"car2", 1}}}, Case{7, "Carpanel", 0.0f, {}},
          Case{9, "Success_PopUp", 0.0f, {}}}) {
        for (const auto& [key, value] : c.keys) saved().setInt(key, value);
        // Put back for every case, so that a win is always 1000 + 400 = 1400 and payments do not
        // pile up over the loop.
        saved().setInt("TotalScore", 1000);
        GameManager& gm = enterLevel({{"Level", c.level}, {"OnBoardMs", 1}});
        startRun(gm);
        // Taking the events empties the list. What starting the run logged is dropped here, and
        // the comparison after the win can demand exactly one event.
        analytics().takeEvents();
        gm.levelcomplete();
        EXPECT_EQ(saved().getInt("TotalScore"), 1400) << "coins are saved at the moment of the win";
        // Three seconds are 180 frames at 60 a second. After 179 the screen must still be missing,
        // and the single frame that follows must bring it, which pins the delay to the frame.
        frames(179);
        EXPECT_FALSE(active(c.shown)) << "the screen follows three seconds later";
        frames();
        EXPECT_TRUE(active(c.shown)) << "level index " << c.level;
        EXPECT_FLOAT_EQ(world().time().timeScale(), c.timeScale) << c.level;
        EXPECT_EQ(analytics().takeEvents(), std::vector<std::string>{"Level_Mode_Success_Level_" +
                                                                     std::to_string(c.level + 1)});
        if (c.shown == std::string("Unlocked_PopUp")) {
            EXPECT_EQ(saved().getInt(c.level == 3 ? "car1" : "car2"), 1);
        }
        EXPECT_EQ(saved().getInt("Level"), c.level) << "progress waits for the player to leave";
        // The offer on level 7 is for the last of the four cars, so only index 3 may be visible.
        if (c.level == 7) {
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ(active("cars[" + std::to_string(k) + "]"), k == 3);
        }
    }
}

// "Not now" on a car offer leads to the success popup, shown as the win shows it elsewhere:
// time stopped and the side controls put away.
TEST_F(LevelOutcomeTest, DecliningTheCarOfferOpensTheSuccessPopupWithTimeStopped) {
    // Levels 1 and 5 reach the offer with time running and level 7 with time stopped. Declining
    // has to end at time scale 0 from either start.
    for (const int level : {1, 5, 7}) {
        GameManager& gm = enterLevel({{"Level", level}, {"OnBoardMs", 1}});
        startRun(gm);
        gm.levelcomplete();
        frames(181);
        ASSERT_TRUE(active("Carpanel")) << level;
        auto& audio = *world().system<engine::AudioSystem>();
        // Drops the sounds made up to now, so the count after the press holds the button's own
        // click and nothing from the win.
        audio.takeOneShots();
        object("BuyCarNo_button").getComponent<engine::Button>()->click();
        EXPECT_FALSE(active("Carpanel")) << level;
        EXPECT_TRUE(active("Success_PopUp")) << level;
        EXPECT_FALSE(active("canvasother")) << level;
        EXPECT_FLOAT_EQ(world().time().timeScale(), 0.0f) << level;
        EXPECT_EQ(audio.takeOneShots().size(), 1u) << "one click";
        EXPECT_EQ(sdk().banners().size(), 2u) << "the medium rectangle over the popup";
        // Steps on for half a second to show that the popup stays, and that nothing left over from
        // the win replaces it.
        frames(30);
        EXPECT_TRUE(active("Success_PopUp")) << level;
    }
}

TEST_F(LevelOutcomeTest, AWinOnAFullPurseKeepsTheBalanceAtItsTop) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    // With a win worth 400, the first balance lands exactly on the maximum, the second would pass
    // it by one, and the third has no room at all. All must end at the maximum instead of wrapping
    // to a negative number, and the later 50 points must not move it either.
    for (const int balance : {kMax - 400, kMax - 399, kMax}) {
        saved().setInt("TotalScore", balance);
        GameManager& gm = enterLevel({{"Level", 4}, {"OnBoardMs", 1}});
        startRun(gm);
        gm.levelcomplete();
        EXPECT_EQ(saved().getInt("TotalScore"), kMax) << balance;
        EXPECT_EQ(gm.TotalScore, kMax);
        EXPECT_EQ(gm.ScorePoints, kMax);
        gm.UpdateScore(50);
        EXPECT_EQ(gm.TotalScore, kMax);
    }
}

TEST_F(LevelOutcomeTest, ProgressIsRecordedOnlyWhenLeavingTheWinScreens) {
    struct Case {
        int level;
        void (GameManager::*leave)();
        const char* scene;
        int wantLevel, wantQuest;
    };
    // Leaving level 4 moves both keys from 4 to 5. Leaving level 1 moves "Level" to 2 but keeps
    // the quest at 7, since that player had already got further. On level 9 the level stays 9 by
    // any exit, while the quest rises from 7 to 9 through Home and offCanvasother but not through
    // next.
    for (const Case& c : {Case{4, &GameManager::next, "crazylevelscene", 5, 5},
                          Case{4, &GameManager::Home, "MainMenu", 5, 5},
                          Case{1, &GameManager::offCanvasother, "inapppurchase", 2, 7},
                          Case{9, &GameManager::next, "MainMenu", 9, 7},
                          // Past the last level there is none: it stays the level to play.
                          Case{9, &GameManager::Home, "MainMenu", 9, 9},
                          Case{9, &GameManager::offCanvasother, "inapppurchase", 9, 9}}) {
        // The quest starts level with the run for level 4, where it should rise, and at 7 for the
        // others, where it is ahead of level 1 and behind level 9.
        GameManager& gm = enterLevel(
            {{"Level", c.level}, {"SavedQuest", c.level == 4 ? 4 : 7}, {"OnBoardMs", 1}});
        startRun(gm);
        gm.levelcomplete();
        frames(181);
        (gm.*c.leave)();
        closeAd();  // the interstitial that leaving asks for
        frames();
        EXPECT_EQ(world().activeScene()->name(), c.scene);
        EXPECT_EQ(saved().getInt("Level"), c.wantLevel) << c.level;
        EXPECT_EQ(saved().getInt("SavedQuest"), c.wantQuest) << "replaying never lowers it";
    }
    // Home after a loss records nothing.
    GameManager& gm = enterLevel({{"Level", 2}, {"SavedQuest", 2}});
    startRun(gm);
    runOutOfTime(gm);
    gm.Home();
    EXPECT_EQ(saved().getInt("SavedQuest"), 2);
}

TEST_F(LevelOutcomeTest, TheStoryGoesRoundAfterItsLastLevel) {
    GameManager& gm = enterLevel({{"StoryMode", 1}, {"storylevel", 4}});
    // 0.02 s is little more than one frame, so the clock runs out almost at once. The rest of the
    // 185 frames covers the 180-frame wait for the success popup.
    gm.timeleft = 0.02f;
    frames(185);
    ASSERT_TRUE(active("Success_PopUp"));
    gm.next();
    frames();
    EXPECT_EQ(saved().getInt("storylevel"), 0);
    EXPECT_EQ(world().activeScene()->name(), "MainScene");
}

TEST_F(LevelOutcomeTest, TheTutorialSkippedInStoryModeSavesBothKeys) {
    GameManager& gm = enterLevel({{"Level", 0}});
    // The scene is entered first and the mode switched afterwards, so the tutorial opens as for a
    // level and only its ending meets story mode.
    auto& tutorials = *gm.tutorial;
    EXPECT_EQ(tutorials.progress, 1);
    saved().setInt("StoryMode", 1);  // the mode the tutorial reads at its end
    tutorials.skipTutorial();
    EXPECT_FALSE(tutorials.tutorialPanel->activeSelf());
    EXPECT_EQ(saved().getInt("OnBoardMs"), 1);
    EXPECT_EQ(saved().getInt("onbod"), 1);
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
}

// The help's buttons click like every other button; its opening, which no button makes, does not.
TEST_F(LevelOutcomeTest, TheTutorialsButtonsClickOnceAndItsOpeningIsSilent) {
    GameManager& gm = enterLevel({{"Level", 0}});
    auto& audio = *world().system<engine::AudioSystem>();
    EXPECT_TRUE(audio.takeOneShots().empty()) << "the first page opens without a click";
    engine::GameObject& panel = *gm.tutorial->tutorialPanel;
    struct Press {
        size_t page;
        const char* button;
        bool panelAfter;
    };
    // OK on page 0 leads to page 1, OK there to page 2, and Skip closes the panel. The page check
    // at the top of a round therefore also proves that the previous press turned the page.
    for (const Press press :
         {Press{0, "Ok", true}, Press{1, "Ok", true}, Press{2, "Skip", false}}) {
        ASSERT_TRUE(panel.child(press.page)->activeInHierarchy());
        // The button is looked up inside its page because pages 0 and 1 both have one named "Ok";
        // a search by name alone could press the wrong one.
        panel.child(press.page)->findChild(press.button)->getComponent<engine::Button>()->click();
        const auto shots = audio.takeOneShots();
        ASSERT_EQ(shots.size(), 1u) << press.button << " on page " << press.page;
        EXPECT_EQ(shots[0].clip, "touch");
        EXPECT_FLOAT_EQ(shots[0].volume, 0.8f);
        EXPECT_EQ(panel.activeSelf(), press.panelAfter);
    }
    EXPECT_TRUE(active("LvlInfo_PopUp")) << "skipping hands the run over";
}

TEST(TutorialTest, WithNoPagesTheFirstCallEndsIt) {
    testing_support::EngineFixture fixture;
    game::Tutorials* tutorials = nullptr;
    // A hand-built scene with just the tutorial and a panel without children. The pointer is
    // filled in by the callback and the object belongs to the scene, so it is good only while that
    // scene is loaded.
    fixture.loadScene("MainScene", [&](engine::Scene& scene) {
        auto& object = scene.createObject("GameManager");
        tutorials = &object.addComponent<game::Tutorials>();
        tutorials->tutorialPanel = &scene.createObject("tutorialPanel");
    });
    tutorials->tutorialOk();
    EXPECT_FALSE(tutorials->tutorialPanel->activeSelf());
    EXPECT_EQ(game::SavedState::of(fixture.world()).getInt("OnBoardMs"), 1);
}

TEST_F(LevelOutcomeTest, OnePressOfTheSkipOfferAsksForOneVideoThatSkips) {
    clearFailures(enterLevel({{"Level", 3}, {"SavedQuest", 3}, {"OnBoardMs", 1}}));
    // Two losses, because the second in a row is the one that brings the skip offer.
    for (int failure = 0; failure < 2; ++failure) {
        GameManager& gm = enterLevel({});
        startRun(gm);
        runOutOfTime(gm);
    }
    ASSERT_TRUE(active("SkipLevel_PopUp"));
    frames(60);  // the fresh rewarded ad has loaded
    // Remembers where the log stands before the press, so that loads logged while the scene was
    // starting are not blamed on the button.
    const auto mark = engine::log().lastSequence();
    object("Watch_button").getComponent<engine::Button>()->click();
    ASSERT_TRUE(sdk().showing().has_value());
    EXPECT_EQ(sdk().showing()->kind, "rewarded");
    // One press sets both keys, one for each skip handler behind the button. Earning the reward
    // must clear both and move the quest on by a single level, from 3 to 4, although two handlers
    // asked.
    EXPECT_EQ(saved().getInt("skplvl"), 1);
    EXPECT_EQ(saved().getInt("skiplevel"), 1);
    sdk().earn();
    frames();
    for (const auto& line : engine::log().linesAfter(mark)) {
        EXPECT_NE(line.message, "Load Success: rewardedVideo")
            << "the second network was not asked";
    }
    EXPECT_EQ(saved().getInt("SavedQuest"), 4);
    EXPECT_FALSE(saved().hasKey("skplvl"));
    EXPECT_FALSE(saved().hasKey("skiplevel"));
}

// The Watch button runs both skip handlers; with no video to show, the one press asks each
// network for one rewarded load, and a later press asks again.
TEST_F(LevelOutcomeTest, OneWatchPressWithNoVideoAsksEachNetworkForOneLoad) {
    clearFailures(enterLevel({{"Level", 3}, {"OnBoardMs", 1}}));
    for (int failure = 0; failure < 2; ++failure) {
        GameManager& gm = enterLevel({});
        startRun(gm);
        runOutOfTime(gm);
    }
    ASSERT_TRUE(active("SkipLevel_PopUp"));
    auto& settings = *world().system<kits::ads::AdSettings>();
    settings.sdkFill = false;
    settings.fallbackFill = false;
    // Turning the fill off does not take away a video that is already loaded. Without this request
    // the first press would show that video and no load would be asked for.
    game::MediationManager::Instance->RequestRewarded();  // the ready video goes unfilled
    frames(2);
    auto& fallback = *world().system<kits::ads::FallbackAdNetwork>();
    auto& watch = *object("Watch_button").getComponent<engine::Button>();
    for (int press = 1; press <= 2; ++press) {
        // The load counters are running totals that include earlier requests, so the check is on
        // the difference across one press. The second press shows that the limit of one load holds
        // per press and does not block later ones.
        const int sdkBefore = sdk().loadsAsked("rewarded");
        const int fallbackBefore = fallback.loadsAsked("rewardedVideo");
        watch.click();
        frames(2);
        EXPECT_EQ(sdk().loadsAsked("rewarded") - sdkBefore, 1) << "press " << press;
        EXPECT_EQ(fallback.loadsAsked("rewardedVideo") - fallbackBefore, 1) << "press " << press;
        EXPECT_FALSE(sdk().showing().has_value());
        EXPECT_EQ(saved().getInt("skplvl"), 1) << "the skip stays asked for";
        EXPECT_EQ(saved().getInt("skiplevel"), 1);
    }
}

}  // namespace

namespace {

using Keys = std::vector<std::pair<const char*, int>>;

// Turning the key into a std::string makes this compare text, not the addresses of two literals.
// An empty list, or "StoryMode" saved as 0, counts as level mode.
bool isStory(const Keys& keys) {
    return std::any_of(keys.begin(), keys.end(), [](const auto& key) {
        return key.first == std::string("StoryMode") && key.second == 1;
    });
}

// Lets a test name a run by its saved keys alone and treat both modes alike: runningWith must come
// first, then board if the run has a passenger, then win or a loss of the test's own making.
class RunOutcomeTest : public LevelOutcomeTest {
  protected:
    /// A run under way: level mode and the timed story level after their card's OK, story
    /// level 1 once its opening has handed the car over (no card follows it on a first run).
    GameManager& runningWith(const Keys& keys) {
        // The keys have to be saved before the scene is entered, since the level and mode are
        // picked from them on loading.
        for (const auto& [key, value] : keys) saved().setInt(key, value);
        GameManager& gm = enterLevel({{"OnBoardMs", 1}});
        if (isStory(keys) && gm.storylevel == 1) {
            frames(301);
        } else {
            startRun(gm);
        }
        // EXPECT is used because an ASSERT can only return from a void function, and this one
        // returns the manager.
        EXPECT_EQ(gm.runState(), game::RunState::Running);
        analytics().takeEvents();
        return gm;
    }
    /// The run's passenger gets in, as at the car's door.
    void board(GameManager& gm) {
        // The passenger is the first child of the pick-up spot. In story mode the spot comes from
        // Endposition by story level, in level mode it is the first child of the level's object.
        // The move is called directly, so the cab need not be driven there.
        engine::GameObject* spot = gm.Mode == 1
                                       ? gm.Endposition[static_cast<size_t>(gm.storylevel)].get()
                                       : gm.Levels[static_cast<size_t>(gm.level)]->child(0);
        spot->child(0)->getComponent<game::passngrMove>()->pasgrmove();
    }
    /// The win of the run: its finish, or the timed story level's clock run out.
    void win(GameManager& gm) {
        // On story level index 4 lasting until the clock runs out is the win, where the same event
        // loses a run elsewhere. The ASSERT below ends only this helper, not the test that called
        // it.
        if (gm.Mode == 1 && gm.storylevel == 4) {
            gm.timeleft = 0.02f;
            frames(3);
        } else {
            gm.levelcomplete();
        }
        ASSERT_EQ(gm.runState(), game::RunState::Won);
    }
};

// Traffic goes on after the finish: hits that empty the damage bar, or a tank that runs dry,
// change only the bars then. The win stays the win, in its three seconds and on whatever
// screen follows them, in both modes.
TEST_F(RunOutcomeTest, AWreckOrAnEmptyTankAfterTheWinLeavesTheWin) {
    struct Case {
        const char* name;
        Keys keys;
        int hitAfter;  // frames from the win
        const char* shown;
        int coins;
    };
    const Case cases[] = {
        {"level 1, within the win's three seconds", {{"Level", 0}}, 60, "Success_PopUp", 400},
        {"level 2, on the car offer", {{"Level", 1}}, 200, "Carpanel", 400},
        {"level 3, on the rating prompt", {{"Level", 2}}, 200, "RateUs_PopUp", 400},
        {"story level 2, within its three seconds",
         {{"StoryMode", 1}, {"storylevel", 1}},
         60,
         "Success_PopUp",
         400},
        {"story level 2, on its popup",
         {{"StoryMode", 1}, {"storylevel", 1}},
         200,
         "Success_PopUp",
         400},
        {"story level 5, lasted", {{"StoryMode", 1}, {"storylevel", 4}}, 60, "Success_PopUp", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level-mode key lists do not mention "StoryMode", so a story case earlier in the loop
        // would leave its mode behind for the next one.
        saved().setInt("StoryMode", 0);
        saved().setInt("TotalScore", 1000);
        GameManager& gm = runningWith(c.keys);
        win(gm);
        frames(c.hitAfter);
        // Five hits are enough to empty the damage bar. The steps are fractions, so the bar is
        // later checked to be below 0.001 and not exactly zero.
        for (int hit = 0; hit < 5; ++hit) gm.DemageBarFn();
        gm.FuelBar->setFillAmount(0.0f);
        gm.FuelBarFn();
        // Brings every case to 240 frames after the win: 60 + 180 or 200 + 40. That is past the
        // 180-frame wait, so the win's screen must be up by then. The floor of 1 keeps at least
        // one frame after the hits if a later hitAfter is added.
        frames(std::max(1, 240 - c.hitAfter));

        EXPECT_LT(gm.DemageBar->fillAmount(), 0.001f) << "the bar shows the hits";
        EXPECT_EQ(gm.runState(), game::RunState::Won);
        EXPECT_TRUE(active(c.shown));
        EXPECT_FALSE(active("Failed_PopUp"));
        EXPECT_FALSE(active("SkipLevel_PopUp"));
        // A loss slows time to 0.2, while the winning screens here use 0 or 1, so ruling out 0.2
        // fits all the cases.
        EXPECT_NE(world().time().timeScale(), 0.2f);
        EXPECT_EQ(GameManager::failedCount(), 0);
        EXPECT_EQ(saved().getInt("TotalScore"), 1000 + c.coins);
        const auto events = analytics().takeEvents();
        // Matching on part of the name works for level and story events alike, whatever their
        // prefix or number.
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.find("_Fail_") != e.npos; }),
                  0);
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.find("_Success_") != e.npos; }),
                  1);
    }
}

// The outcome popups say what ended the run, and where its passenger was: still to be picked
// up, aboard, or none at all in the timed story level.
TEST_F(RunOutcomeTest, TheOutcomePopupsSayWhatHappened) {
    using game::LossCause;
    struct Case {
        Keys keys;
        LossCause cause;
        bool boarded;
        const char* title;
        const char* what;  // in both the failure popup and the skip offer
    };
    const Keys level2{{"Level", 1}};  // with roadworks on its way
    const Keys story2{{"StoryMode", 1}, {"storylevel", 1}};
    const Keys story5{{"StoryMode", 1}, {"storylevel", 4}};
    const Case cases[] = {
        {level2, LossCause::Time, false, "Out of time", "clock ran out"},
        {level2, LossCause::Time, true, "Out of time", "clock ran out"},
        {level2, LossCause::Fuel, false, "Out of fuel", "tank ran dry"},
        {level2, LossCause::Fuel, true, "Out of fuel", "tank ran dry"},
        {level2, LossCause::Damage, false, "Cab wrecked", "wrecked"},
        {level2, LossCause::Damage, true, "Cab wrecked", "wrecked"},
        {level2, LossCause::Zone, false, "Into the roadworks", "roadworks"},
        {level2, LossCause::Zone, true, "Into the roadworks", "roadworks"},
        {story2, LossCause::Time, false, "Out of time", "clock ran out"},
        {story2, LossCause::Damage, true, "Cab wrecked", "wrecked"},
        {story5, LossCause::Fuel, false, "Out of fuel", "tank ran dry"},
        {story5, LossCause::Damage, false, "Cab wrecked", "wrecked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.boarded ? ", aboard" : "") +
                     (isStory(c.keys) ? ", story" : ""));
        saved().setInt("StoryMode", 0);
        GameManager& gm = runningWith(c.keys);
        if (c.boarded) board(gm);
        switch (c.cause) {
            case LossCause::Time:
                runOutOfTime(gm);
                break;
            case LossCause::Fuel:
                gm.FuelBar->setFillAmount(0.0f);
                // The empty tank is left for the running game to notice by itself within two
                // frames, unlike the damage case, where the fifth hit ends the run inside the
                // call.
                frames(2);
                break;
            case LossCause::Damage:
                for (int hit = 0; hit < 5; ++hit) gm.DemageBarFn();
                break;
            case LossCause::Zone: {
                // Index 1 is the level that `level2` loads, the only one used with the Zone cause.
                // The cab is set upright half a metre above the roadworks, and the 80 frames give
                // physics time to bring the two into contact and the run time to end.
                engine::GameObject& works = *gm.Levels[1]->findChild("Roadworks");
                object("Player[0]")
                    .getComponent<engine::Rigidbody>()
                    ->teleport(works.transform().position() + glm::vec3{0, 0.5f, 0},
                               glm::quat{1, 0, 0, 0});
                frames(80);
                break;
            }
        }
        ASSERT_EQ(gm.runState(), game::RunState::Failed);
        // Losses add up over the cases, so the popup on screen alternates between the two. Both
        // texts are filled in on a loss whichever is shown, and both are checked.
        const std::string failed = gm.FailedText->text;
        const std::string skip = gm.SkipLevelText->text;
        EXPECT_EQ(gm.FailedTitle->text, c.title);
        for (const std::string& words : {failed, skip}) {
            EXPECT_NE(words.find(c.what), words.npos) << words;
            const bool walked = words.find("got out and walked") != words.npos;
            const bool notIn = words.find("before your passenger got in") != words.npos;
            // This compares the key pointers, not their text. It holds because the cases copy
            // `story5` itself; a list written out again with the same words need not be equal.
            const bool noFare = c.keys == story5;
            EXPECT_EQ(walked, c.boarded) << words;
            // Exactly one of three wordings applies: aboard, the passenger got out and walked; not
            // aboard, the run ended before they got in; with no fare, the word "passenger" must
            // not appear.
            EXPECT_EQ(notIn, !c.boarded && !noFare) << words;
            if (noFare) {
                EXPECT_EQ(words.find("passenger"), words.npos) << words;
            }
        }
        EXPECT_NE(failed.find("Try again?"), failed.npos);
        EXPECT_NE(skip.find("video"), skip.npos);
    }

    // The wins: a delivered fare pays and has its stars; the timed story level neither.
    struct Win {
        // `coins` also marks a run that has a passenger: it decides whether one is boarded before
        // the win and whether the text must mention both the 400 coins and the passenger.
        Keys keys;
        const char* title;
        bool coins;
    };
    for (const Win& w :
         {Win{{{"Level", 0}}, "Fare delivered!", true}, Win{story2, "Fare delivered!", true},
          Win{story5, "Shift complete!", false}}) {
        saved().setInt("StoryMode", 0);
        GameManager& gm = runningWith(w.keys);
        if (w.coins) board(gm);
        win(gm);
        // Read straight after the win with no frames in between, so the text must be written when
        // the run is won, not when the popup opens three seconds later.
        const std::string words = gm.SuccessText->text;
        EXPECT_EQ(gm.SuccessTitle->text, w.title);
        EXPECT_EQ(words.find("+400 coins") != words.npos, w.coins) << words;
        EXPECT_EQ(words.find("passenger") != words.npos, w.coins) << words;
    }
}

}  // namespace
