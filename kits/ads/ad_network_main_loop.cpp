#include "kits/ads/ad_network_thread.h"

// The ad network's "thread" for a build without threads (the web build): the jobs due run on
// the game's own thread when the frame boundary moves the clock on. The game sees the same
// thing as with a thread, since `advanceTo` waits for those jobs anyway: every due job runs,
// in order, and posts its callback to the main-thread queue before the frame goes on.

namespace kits::ads {

AdNetworkThread::AdNetworkThread(engine::MainThreadQueue& queue) : m_queue(queue) {}

AdNetworkThread::~AdNetworkThread() = default;

bool AdNetworkThread::hasDueJob() const {
    return !m_jobs.empty() && m_jobs.begin()->first <= m_now;
}

void AdNetworkThread::schedule(double due, Job job) {
    std::lock_guard lock(m_mutex);
    m_jobs.emplace(due, std::move(job));
}

double AdNetworkThread::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void AdNetworkThread::advanceTo(double seconds) {
    std::unique_lock lock(m_mutex);
    if (seconds > m_now) m_now = seconds;
    while (hasDueJob()) {
        auto job = std::move(m_jobs.begin()->second);
        m_jobs.erase(m_jobs.begin());
        lock.unlock();  // a job may schedule another
        if (auto callback = job()) m_queue.post(std::move(callback));
        lock.lock();
    }
}

}  // namespace kits::ads
