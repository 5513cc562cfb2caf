#include "kits/ads/ad_network_thread.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/main_thread_queue.h"

namespace {

using kits::ads::AdNetworkThread;

// The network thread's contract, which the game's repeatable frames stand on: a job runs on
// the network's thread once the clock reaches it, never before; `advanceTo` returns only when
// every job due by then has handed its callback to the game's queue, in due order; and the
// thread can go with jobs still waiting, which then never run. game_ads_main_loop_test holds
// the build without threads (its jobs run on the game's thread) to the same contract.
class AdNetworkThreadTest : public testing::Test {
  protected:
    // A job that notes its name on the network's thread and hands back a callback that notes
    // it again on the game's.
    AdNetworkThread::Job job(const std::string& name) {
        return [this, name] {
            ranOffThread.fetch_add(1);
            return std::function<void()>([this, name] { delivered.push_back(name); });
        };
    }
    engine::MainThreadQueue queue;
    std::atomic<int> ranOffThread{0};
    std::vector<std::string> delivered;
};

TEST_F(AdNetworkThreadTest, AJobRunsOnceItsTimeHasComeAndIsHandedOverByTheFrameBoundary) {
    AdNetworkThread thread(queue);
    thread.advanceTo(1.0);
    thread.schedule(1.0, job("due when scheduled"));
    thread.schedule(3.0, job("later"));
    thread.schedule(2.0, job("sooner"));
    thread.schedule(2.0, job("sooner, second"));
    thread.advanceTo(1.0);
    EXPECT_EQ(queue.pending(), 1u) << "the due job is handed over before advanceTo returns";
    thread.advanceTo(2.5);
    EXPECT_EQ(ranOffThread.load(), 3);
    queue.drain();
    EXPECT_EQ(delivered,
              (std::vector<std::string>{"due when scheduled", "sooner", "sooner, second"}));
    thread.advanceTo(2.9);
    EXPECT_EQ(queue.pending(), 0u) << "nothing runs before its time";
    thread.advanceTo(3.0);
    queue.drain();
    EXPECT_EQ(delivered.back(), "later");
    EXPECT_DOUBLE_EQ(thread.now(), 3.0);
    thread.advanceTo(2.0);
    EXPECT_DOUBLE_EQ(thread.now(), 3.0) << "the clock never goes back";
}

TEST_F(AdNetworkThreadTest, GoesWithJobsStillWaitingWhichNeverRun) {
    auto alive = std::make_shared<int>(0);
    {
        AdNetworkThread thread(queue);
        for (int k = 0; k < 50; ++k) {
            thread.schedule(10.0 + k, [alive] {
                ++*alive;
                return std::function<void()>();
            });
        }
        thread.schedule(0.0, job("due"));
        thread.advanceTo(0.0);
    }
    EXPECT_EQ(*alive, 0);
    EXPECT_EQ(alive.use_count(), 1) << "the waiting jobs went with the thread";
    EXPECT_EQ(queue.drain(), 1u);
}

}  // namespace
