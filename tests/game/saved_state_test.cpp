/*
 * Checks the saved progress numbers: how finishing a level raises them, how additions stop at the
 * 32-bit limits, and how values outside the levels are repaired when the save is opened. The
 * fixture loads a scene with one CLProgress, and tests call it directly without running frames.
 * Every read and write goes through saved(), which makes a new SavedState for the same world each
 * time, so a value read back has reached the shared store. Log checks compare the lines written
 * since a mark, in order.
 */
#include "game/state/saved_state.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/state/cl_progress.h"
#include "game/state/progress_repair.h"
#include "game/state/save_keys.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace keys = game::keys;

class SavedStateTest : public testing::Test, public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        loadScene("MainScene", [&](engine::Scene& scene) {
            progress = &scene.createObject("GameManager").addComponent<game::CLProgress>();
        });
    }
    game::SavedState saved() { return game::SavedState::of(world()); }
    // Gives the message texts alone, so that a test can compare the whole list at once; an extra,
    // missing or reordered line fails it.
    std::vector<std::string> logSince(std::uint64_t mark) {
        std::vector<std::string> lines;
        for (const auto& line : engine::log().linesAfter(mark)) lines.push_back(line.message);
        return lines;
    }
    game::CLProgress* progress = nullptr;
};

TEST_F(SavedStateTest, ProgressRaisesTheUnlockedLevelAndLogsIt) {
    const auto mark = engine::log().lastSequence();
    // Finishing level 2 opens level 3, so both keys become 3.
    progress->updateLevel(std::string(keys::kLevel), 2);
    EXPECT_EQ(saved().getInt(keys::kLevel), 3);
    EXPECT_EQ(saved().getInt(keys::kSavedQuest), 3);
    EXPECT_EQ(logSince(mark), std::vector<std::string>{"Proceed to level : 3"});
}

TEST_F(SavedStateTest, ReplayingAnEarlierLevelNeverLowersProgress) {
    // SavedQuest holds the furthest unlock: 7 is already beyond the 3 that finishing level 2 would
    // give, so it stays and nothing is logged. Level is still written.
    saved().setInt(keys::kSavedQuest, 7);
    const auto mark = engine::log().lastSequence();
    progress->updateLevel(std::string(keys::kLevel), 2);
    EXPECT_EQ(saved().getInt(keys::kLevel), 3);
    EXPECT_EQ(saved().getInt(keys::kSavedQuest), 7);
    EXPECT_TRUE(logSince(mark).empty());
}

TEST_F(SavedStateTest, GetUpdatedLevelRecordsQuietlyAndResetLeavesTheFirstLevelOpen) {
    const auto mark = engine::log().lastSequence();
    // Does the same raise as updateLevel, 4 to 5, but returns the new level and logs nothing.
    EXPECT_EQ(progress->getUpdatedLevel(std::string(keys::kLevel), 4), 5);
    EXPECT_EQ(saved().getInt(keys::kSavedQuest), 5);
    EXPECT_TRUE(logSince(mark).empty());
    // Resetting stores a 0 in SavedQuest rather than deleting the key, and leaves Level at the 5
    // written above.
    progress->ResetData();
    EXPECT_EQ(saved().getInt(keys::kSavedQuest), 0);
    EXPECT_TRUE(saved().hasKey(keys::kSavedQuest));
    EXPECT_EQ(saved().getInt(keys::kLevel), 5);
}

TEST_F(SavedStateTest, FreshInstallReadsAsAbsentAndRaisingStartsFromZero) {
    // getInt gives 0 both for an absent key and for a stored 0, so hasKey is what tells a fresh
    // install apart.
    for (std::string_view key :
         {keys::kTotalScore, keys::kStoryMode, keys::kStoryLevel, keys::kLevel, keys::kSavedQuest,
          keys::kNoMusic, keys::kAddMoreTime}) {
        EXPECT_FALSE(saved().hasKey(key)) << key;
        EXPECT_EQ(saved().getInt(key), 0) << key;
    }
    EXPECT_EQ(saved().addInt(keys::kTotalScore, 400), 400);
    EXPECT_EQ(saved().addInt(keys::kTotalScore, -150), 250);
    saved().setInt(keys::kTotalScore, std::numeric_limits<std::int32_t>::max() - 5);
    EXPECT_EQ(saved().addInt(keys::kTotalScore, 400), std::numeric_limits<std::int32_t>::max());

    // A presence flag: a stored 0 still means it is set.
    saved().setInt(keys::kNoMusic, 0);
    EXPECT_TRUE(saved().hasKey(keys::kNoMusic));
    // Car 0 counts as owned with nothing saved for it, while car 3 needs its own key.
    EXPECT_TRUE(saved().ownsCar(0));
    EXPECT_FALSE(saved().ownsCar(3));
    saved().setInt(game::SavedState::carKey(3), 1);
    EXPECT_TRUE(saved().ownsCar(3));
    saved().deleteAll();
    EXPECT_FALSE(saved().hasKey("car3"));
}

// Saved numbers are raised and lowered within the 32-bit range: at either end they stop there
// instead of wrapping round.
TEST_F(SavedStateTest, RaisingAndLoweringSaturateAtBothEndsOfTheRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int32_t value;
        std::int64_t delta;
        std::int32_t sum;
    };
    // The rows come at each limit in pairs: kMax − 400 plus 400 lands exactly on kMax, and kMax −
    // 399 plus 400 would be one past it and is held there. −kHuge − 1 is the lowest 64-bit value,
    // reached without overflowing on the way.
    for (const Case c :
         {Case{0, 400, 400}, Case{250, -150, 100}, Case{kMax - 400, 400, kMax},
          Case{kMax - 399, 400, kMax}, Case{kMax, 1, kMax}, Case{kMax, -1, kMax - 1},
          Case{kMin + 10, -10, kMin}, Case{kMin + 9, -10, kMin}, Case{kMin, -1, kMin},
          Case{kMin, kHuge, kMax}, Case{kMax, -kHuge - 1, kMin}, Case{-5, 0, -5}}) {
        EXPECT_EQ(game::saturatingAdd(c.value, c.delta), c.sum) << c.value << " + " << c.delta;
        saved().setInt(keys::kTotalScore, c.value);
        EXPECT_EQ(saved().addInt(keys::kTotalScore, c.delta), c.sum);
        EXPECT_EQ(saved().getInt(keys::kTotalScore), c.sum) << "what is saved is the sum";
    }
    saved().deleteKey(keys::kTotalScore);
    EXPECT_EQ(saved().addInt(keys::kTotalScore, -7), -7) << "an absent key starts from 0";
}

// As the game opens its save: progress outside the levels 0 to 9 is brought back inside them,
// each repair logged; progress inside them, or not saved at all, is left as it is.
TEST_F(SavedStateTest, OpeningRepairsALevelOrUnlockOutsideTheLevels) {
    // Stands for a key that is not saved. It must stay different from every number the rows store
    // or expect, or a missing key could pass for a real value.
    constexpr int kAbsent = -100;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        const char* name;
        int level, savedQuest;                  ///< as saved (kAbsent: not saved)
        int repairedLevel, repairedSavedQuest;  ///< as the game opens them
        std::vector<std::string> log;
    } cases[] = {
        {"past the last level, as older builds saved it",
         10,
         10,
         9,
         9,
         {"saved Level 10 is outside the levels 0 to 9; repaired to 9",
          "saved SavedQuest 10 is outside the levels 0 to 9; repaired to 9"}},
        {"only the unlock past the end",
         3,
         12,
         3,
         9,
         {"saved SavedQuest 12 is outside the levels 0 to 9; repaired to 9"}},
        {"below the first level",
         -1,
         kMin,
         0,
         0,
         {"saved Level -1 is outside the levels 0 to 9; repaired to 0",
          "saved SavedQuest -2147483648 is outside the levels 0 to 9; repaired to 0"}},
        {"far past the end",
         kMax,
         9,
         9,
         9,
         {"saved Level 2147483647 is outside the levels 0 to 9; repaired to 9"}},
        {"inside the levels", 9, 0, 9, 0, {}},
        {"nothing saved", kAbsent, kAbsent, kAbsent, kAbsent, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one world, so whatever the row before saved has to go first; otherwise
        // the row with nothing saved would find old keys.
        saved().deleteAll();
        if (c.level != kAbsent) saved().setInt(keys::kLevel, c.level);
        if (c.savedQuest != kAbsent) saved().setInt(keys::kSavedQuest, c.savedQuest);
        // Taken after the row's values are stored, so that the lines counted come from the repair.
        const auto mark = engine::log().lastSequence();
        game::SavedState opened = saved();
        game::repairSavedProgress(opened);
        // Reads through a fresh saved() instead of opened, which shows that the repair was written
        // to the store and not just to that object. The hasKey test keeps an absent key from
        // reading as 0.
        const auto read = [&](std::string_view key) {
            return saved().hasKey(key) ? saved().getInt(key) : kAbsent;
        };
        EXPECT_EQ(read(keys::kLevel), c.repairedLevel);
        EXPECT_EQ(read(keys::kSavedQuest), c.repairedSavedQuest);
        EXPECT_EQ(logSince(mark), c.log);
    }
}

}  // namespace
