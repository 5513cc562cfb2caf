#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/app/engine.h"
#include "engine/storage/save_store.h"
#include "game/ads/video_reward.h"
#include "game/level/game_manager.h"
#include "tests/scenes/game_on_a_save.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t>;

// The save every payout starts from: level 4 chosen and the highest open, a garage video and a
// level-skip video asked for.
const Values kBefore{{"Level", 4},  {"SavedQuest", 4}, {"TotalScore", 500}, {"player", 1},
                     {"skplvl", 1}, {"OnBoardMs", 1},  {"StoryMode", 0}};

// A payout as the game makes it, in a child on a real save; the engine stays open for the kill.
struct Payout {
    const char* name;
    /// Brings the game to the moment before the payout.
    std::function<void(engine::Engine&)> prepare;
    std::function<void(engine::Engine&)> pay;
    Values paid;  ///< the keys it changes, as they read once it is paid (absent: -1)
};

// The level scene's `next` after a won level 4 records the level and its unlock.
void enterLevelFour(engine::Engine& engine) {
    engine.world().loadScene("MainScene");
    engine.world().endFrame();
    engine.frame(1.0 / 60.0);
    if (!game::GameManager::inst) ::_exit(4);
}

const Payout kPayouts[] = {
    {"the garage's video pays 100 coins",
     [](engine::Engine& engine) { engine.store().deleteKey("skplvl"); },
     [](engine::Engine& engine) { game::grantVideoReward(engine.world()); },
     {{"TotalScore", 600}, {"player", -1}}},
    {"the level-skip video opens the next level",
     [](engine::Engine& engine) { engine.store().deleteKey("player"); },
     [](engine::Engine& engine) { game::grantVideoReward(engine.world()); },
     {{"SavedQuest", 5}, {"skplvl", -1}}},
    {"next records the level won",
     enterLevelFour,
     [](engine::Engine&) { game::GameManager::inst->next(); },
     {{"Level", 5}, {"SavedQuest", 5}}},
};

void runPayout(const fs::path& dir, const Payout& payout, int killAtCommit) {
    auto& engine = testing_support::gameOnASave(dir);
    payout.prepare(engine);
    testing_support::killAtCommit(engine.store(), killAtCommit);
    payout.pay(engine);
}

// A payout and the change that goes with it (the reward context it uses up, the unlock of the
// level it chooses) are one save: whichever commit the process dies at, both hold or neither.
TEST(PayoutKillTest, APayoutKilledAtAnyCommitHoldsBothOfItsChangesOrNeither) {
    for (const Payout& payout : kPayouts) {
        // 0: killed once the payout has returned.
        for (int killAt : {1, 2, 0}) {
            SCOPED_TRACE(std::string(payout.name) + ", killed at commit " + std::to_string(killAt));
            char pattern[] = "/tmp/curbside-payout-XXXXXX";
            const fs::path dir = ::mkdtemp(pattern);
            {
                auto store = engine::SaveStore::open(dir);
                for (const auto& [key, value] : kBefore) store->setInt(key, value);
            }
            const auto run =
                testing_support::runChildUntilKilled([&] { runPayout(dir, payout, killAt); });
            ASSERT_TRUE(run.killed()) << "the child ended by itself, status " << run.status;
            // The whole payout is one commit: a kill at a later one finds it done.
            const bool paid = killAt != 1;
            EXPECT_EQ(run.returned, paid);

            auto store = engine::SaveStore::open(dir);
            for (const auto& [key, value] : payout.paid) {
                const std::int32_t expected = paid ? value : kBefore.at(key);
                EXPECT_EQ(store->hasKey(key) ? store->getInt(key) : -1, expected) << key;
            }
            fs::remove_all(dir);
        }
    }
}

}  // namespace
