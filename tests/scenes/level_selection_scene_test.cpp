/*
 * Checks the level selection scene: which levels are open, which one is pointed out, what choosing
 * one does, and how help, music, the skip video and the way back behave. Tests put progress into
 * the saved store, open the scene and read the result from sprites, child objects and the manager.
 * Levels are numbered from zero in code and in the store, but from one in the names of buttons and
 * sprites. The scene is opened again after a change to the store, so cases that share a test clear
 * the store first.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/frontend/cl_manager.h"
#include "tests/scenes/front_end_fixture.h"

namespace {

using game::CLManager;

class LevelSelectionTest : public testing_support::FrontEndFixture {
  protected:
    // The platform is a parameter so that the Android tests can reuse all these helpers.
    explicit LevelSelectionTest(engine::RuntimePlatform platform = engine::RuntimePlatform::Linux)
        : FrontEndFixture(platform) {}

    // Opens the scene as on a later visit: the help counts as seen, so it does not hide the first
    // level. The manager returned belongs to this load and must be fetched again after the next.
    CLManager& levels(std::initializer_list<std::pair<const char*, int>> keys) {
        saved().setInt("OnBoardCr", 1);
        open("crazylevelscene", keys);
        return *world().findObjectOfType<CLManager>();
    }
    std::string button(int index) { return "Level" + std::to_string(index + 1); }
    std::string sprite(int index) {
        return object(button(index)).getComponent<engine::Image>()->sprite;
    }
    // A level is pointed out by a pulse and a pointer together. The answer comes from the pulse,
    // and a pointer that disagrees fails the test on the spot.
    bool pointedOut(int index) {
        engine::GameObject& level = object(button(index));
        const bool pulsing = level.getComponent<engine::Animator>()->enabled();
        EXPECT_EQ(level.findChild("Pointer")->activeInHierarchy(), pulsing) << index;
        return pulsing;
    }
    // Only lines written after the mark count, so the same message from an earlier case cannot
    // satisfy a later one. The whole text must match.
    bool loggedSince(std::uint64_t mark, const std::string& message) {
        for (const auto& line : engine::log().linesAfter(mark))
            if (line.message == message) return true;
        return false;
    }
};

struct LockCase {
    int savedQuest;  ///< -1: absent
    int open;        ///< levels shown open
    bool skipShown;
};

TEST_F(LevelSelectionTest, LevelsUpToTheSavedProgressAreOpenAndTheRestLocked) {
    // Saved progress n opens n + 1 levels, up to ten: 3 opens four, while 9 and 14 both open all
    // ten. With nothing left to unlock, the skip button goes away. An absent key acts like 0.
    const LockCase cases[] = {
        {-1, 1, true}, {0, 1, true}, {3, 4, true}, {8, 9, true}, {9, 10, false}, {14, 10, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE("SavedQuest " + std::to_string(testCase.savedQuest));
        engine.store().deleteAll();
        if (testCase.savedQuest >= 0) saved().setInt("SavedQuest", testCase.savedQuest);
        CLManager& manager = levels({});
        EXPECT_EQ(manager.levelKey, "Level");
        for (int i = 0; i < 10; ++i) {
            const bool open = i < testCase.open;
            EXPECT_EQ(sprite(i), open ? "level_" + std::to_string(i + 1) : "level_locked") << i;
            EXPECT_EQ(object(button(i)).findChild("Lock")->activeInHierarchy(), !open) << i;
            EXPECT_EQ(manager.isOpen(i), open) << i;
        }
        EXPECT_EQ(active("skiplvl"), testCase.skipShown);
    }
}

struct PointCase {
    int level;       ///< saved "Level", -1: absent
    int pointedOut;  ///< -1: none
};

TEST_F(LevelSelectionTest, TheLevelToPlayNextIsPointedOut) {
    // After level index 4 is won "Level" is 5; after the tenth it is one past the last button.
    const PointCase cases[] = {{-1, 0}, {5, 5}, {9, 9}, {10, -1}, {-3, -1}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE("Level " + std::to_string(testCase.level));
        engine.store().deleteAll();
        if (testCase.level != -1) saved().setInt("Level", testCase.level);
        // Progress 9 opens every level, so only the saved "Level" decides which is pointed out.
        CLManager& manager = levels({{"SavedQuest", 9}});
        EXPECT_EQ(manager.level, testCase.level == -1 ? 0 : testCase.level);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(pointedOut(i), i == testCase.pointedOut) << i;
    }
}

struct ChooseCase {
    int savedQuest;
    int chosen;
    bool enters;
    const char* log;  ///< the line a refusal writes
};

TEST_F(LevelSelectionTest, AnOpenLevelIsSavedAndLoadedAndALockedOneOnlyLogs) {
    // Choices above the progress are refused as locked, and those outside the ten buttons as not
    // existing. Progress 20 does not make an index of 10 valid.
    const ChooseCase cases[] = {
        {0, 0, true, nullptr},         {3, 3, true, nullptr},
        {3, 1, true, nullptr},         {9, 9, true, nullptr},
        {0, 1, false, "Level locked"}, {3, 4, false, "Level locked"},
        {3, -1, false, "No level -1"}, {20, 10, false, "No level 10"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE("SavedQuest " + std::to_string(testCase.savedQuest) + ", level " +
                     std::to_string(testCase.chosen));
        engine.store().deleteAll();
        // The saved 7 is chosen by none of the cases, so finding it unchanged proves that a
        // refusal wrote nothing.
        CLManager& manager = levels({{"SavedQuest", testCase.savedQuest}, {"Level", 7}});
        // Sounds are cleared and the log is marked after the scene has opened, so that only the
        // choice itself is measured.
        engine.audio().takeOneShots();
        const auto mark = engine::log().lastSequence();
        manager.setLevel(testCase.chosen);
        const auto sounds = engine.audio().takeOneShots();
        ASSERT_EQ(sounds.size(), 1u) << "every choice clicks";
        EXPECT_EQ(sounds[0].volume, 1.0f);
        EXPECT_EQ(saved().getInt("Level"), testCase.enters ? testCase.chosen : 7);
        EXPECT_FALSE(saved().hasKey("Quest"));
        if (testCase.log) {
            EXPECT_TRUE(loggedSince(mark, testCase.log));
        }
        frames();
        EXPECT_EQ(sceneName(), testCase.enters ? "Loading" : "crazylevelscene");
    }
}

TEST_F(LevelSelectionTest, ALockedButtonPressedAsAPlayerDoesNothingButClick) {
    levels({});
    // The whole store is compared, so a write to any key would show, not just one to the level.
    // With no progress saved, the third button is locked.
    const auto before = engine.store().all();
    click(button(2));
    frames();
    EXPECT_EQ(engine.store().all(), before);
    EXPECT_EQ(sceneName(), "crazylevelscene");
}

TEST_F(LevelSelectionTest, TheFirstVisitsHelpHidesTheFirstLevelUntilItIsClosed) {
    // Opened directly, because the levels() helper would store the key that marks the help as
    // seen.
    open("crazylevelscene", {});
    EXPECT_TRUE(active("OnBoard_PopUp"));
    EXPECT_FALSE(active(button(0)));
    click("OnBoardOk_button");
    EXPECT_TRUE(saved().hasKey("OnBoardCr"));
    EXPECT_FALSE(active("OnBoard_PopUp"));
    EXPECT_TRUE(active(button(0)));
    // Loads the scene a second time with the store untouched, so the key saved by closing the help
    // is what keeps it away.
    world().loadScene("crazylevelscene");
    world().endFrame();
    frames();
    EXPECT_FALSE(active("OnBoard_PopUp"));
    EXPECT_TRUE(active(button(0)));
}

TEST_F(LevelSelectionTest, MusicIsOffWhileTheSwitchIsSaved) {
    // The key's presence is the switch, not its value: a stored 0 still turns the music off, and
    // only deleting the key brings it back.
    levels({{"NoMusic", 0}});
    EXPECT_FALSE(object("CLManager").getComponent<engine::AudioSource>()->enabled());
    engine.store().deleteKey("NoMusic");
    levels({});
    EXPECT_TRUE(object("CLManager").getComponent<engine::AudioSource>()->enabled());
}

TEST_F(LevelSelectionTest, TheSkipVideoOpensTheNextLevel) {
    levels({{"SavedQuest", 2}});
    frames(30);  // the first rewarded video loads
    click("skiplvl");
    // The press leaves this mark for the reward to find. Once the reward has raised the progress
    // from 2 to 3 the mark is gone, so a later reward is not taken for a skip.
    EXPECT_EQ(saved().getInt("skplvl"), 1);
    frames(2);
    ASSERT_TRUE(sdk().showing());
    sdk().earn();
    frames(2);
    EXPECT_EQ(saved().getInt("SavedQuest"), 3);
    EXPECT_FALSE(saved().hasKey("skplvl"));
    EXPECT_EQ(sprite(3), "level_4");
}

TEST_F(LevelSelectionTest, BackReturnsToTheGarageAndTheBackKeyDoesNothingOffAndroid) {
    levels({});
    // Held over three frames so that a scene listening for the key would have had time to leave.
    // It is released before the button is tried.
    engine.input().setHeld(engine::Key::Escape, true);
    frames(3);
    engine.input().setHeld(engine::Key::Escape, false);
    EXPECT_EQ(sceneName(), "crazylevelscene");
    click("Back_button");
    frames();
    EXPECT_EQ(sceneName(), "inapppurchase");
}

// The same scene started as on Android, where the back key is expected to work.
class AndroidLevelSelectionTest : public LevelSelectionTest {
  protected:
    AndroidLevelSelectionTest() : LevelSelectionTest(engine::RuntimePlatform::Android) {}
};

TEST_F(AndroidLevelSelectionTest, TheBackKeyReturnsToTheGarage) {
    levels({});
    // Idle frames first show that the scene stays without the key, so the change below is due to
    // the press.
    frames(3);
    EXPECT_EQ(sceneName(), "crazylevelscene");
    engine.input().setHeld(engine::Key::Escape, true);
    frames(2);
    engine.input().setHeld(engine::Key::Escape, false);
    EXPECT_EQ(sceneName(), "inapppurchase");
}

}  // namespace
