#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/app/engine.h"
#include "engine/storage/save_store.h"
#include "game/frontend/gameplay.h"
#include "tests/scenes/game_on_a_save.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

// A player buys car 2 for 2000 of their 2500 coins; the process dies at the Nth commit the
// purchase makes (0: once the purchase has returned). Whatever N, the save holds the car with
// the coins taken, or neither.
struct KillCase {
    int killAtCommit;
    bool bought;
};

// Runs in the child: the real garage on a real save, up to the confirmed purchase. The engine
// is left open for the kill.
void buyCarTwo(const fs::path& dir, int killAtCommit) {
    auto& engine = testing_support::gameOnASave(dir);
    engine.store().setInts({{"TotalScore", 2500}, {"OnBoardIn", 1}});
    engine.world().loadScene("inapppurchase");
    engine.world().endFrame();
    engine.frame(1.0 / 60.0);
    auto* garage = engine.world().findObjectOfType<game::gameplay>();
    if (!garage) ::_exit(4);
    garage->inApp();
    garage->nextteam(2);
    garage->bikeselect();
    testing_support::killAtCommit(engine.store(), killAtCommit);
    garage->BUYCAR();
}

TEST(GaragePurchaseKillTest, APurchaseKilledAtAnyCommitGivesTheCarAndTakesTheCoinsOrNeither) {
    const KillCase cases[] = {{1, false}, {2, true}, {0, true}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE("killed at commit " + std::to_string(testCase.killAtCommit));
        char pattern[] = "/tmp/curbside-purchase-XXXXXX";
        const fs::path dir = ::mkdtemp(pattern);
        const auto run =
            testing_support::runChildUntilKilled([&] { buyCarTwo(dir, testCase.killAtCommit); });
        ASSERT_TRUE(WIFSIGNALED(run.status)) << "the child ended by itself, status " << run.status;
        // One commit is the whole purchase: a kill at a later one finds it done.
        EXPECT_EQ(run.returned, testCase.killAtCommit == 0 || testCase.killAtCommit > 1);

        auto store = engine::SaveStore::open(dir);
        const bool owned = store->getInt("car2") == 1;
        const int coins = store->getInt("TotalScore");
        EXPECT_EQ(owned, testCase.bought);
        EXPECT_EQ(coins, owned ? 500 : 2500);
        fs::remove_all(dir);
    }
}

}  // namespace
