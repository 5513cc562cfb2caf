#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/main_thread_queue.h"

namespace kits::ads {

/// The thread of a simulated ad network (in a build without threads, its jobs run on the game's
/// thread instead: ad_network_main_loop.cpp). Jobs become due at a time on the game's unscaled
/// clock; the network's own thread runs each due job and posts the callback it returns to the
/// game's main-thread queue, as a real SDK calls back from its threads. `advanceTo` is the frame
/// boundary: it returns once every job due by then has been handed to the game, so that runs
/// stay repeatable.
class AdNetworkThread {
  public:
    using Job = std::function<std::function<void()>()>;

    explicit AdNetworkThread(engine::MainThreadQueue& queue);
    ~AdNetworkThread();
    AdNetworkThread(const AdNetworkThread&) = delete;
    AdNetworkThread& operator=(const AdNetworkThread&) = delete;

    /// Runs `job` on the network thread once the clock reaches `due` seconds.
    void schedule(double due, Job job);
    /// The network's notion of now: the last time the game advanced it to.
    double now() const;
    /// Moves the clock to `seconds` and waits until every job due by then has posted its callback.
    void advanceTo(double seconds);

  private:
    void run();
    bool hasDueJob() const;

    engine::MainThreadQueue& m_queue;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::multimap<double, Job> m_jobs;  // by due time, then in the order scheduled
    double m_now = 0.0;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace kits::ads
