/*
 * Runs a network's jobs on its own thread, in step with a clock that the game moves. One mutex
 * guards the clock, the jobs and both flags; m_wake tells the thread of work or stopping, and
 * m_idle tells advanceTo that a job has finished.
 */
#include "kits/ads/ad_network_thread.h"

namespace kits::ads {

// The thread starts in the initialiser list, so m_thread must stay the last member: run() uses the
// others at once.
AdNetworkThread::AdNetworkThread(engine::MainThreadQueue& queue)
    : m_queue(queue), m_thread([this] { run(); }) {}

AdNetworkThread::~AdNetworkThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool AdNetworkThread::hasDueJob() const {
    return !m_jobs.empty() && m_jobs.begin()->first <= m_now;
}

void AdNetworkThread::schedule(double due, Job job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.emplace(due, std::move(job));
    }
    m_wake.notify_all();
}

double AdNetworkThread::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void AdNetworkThread::advanceTo(double seconds) {
    std::unique_lock lock(m_mutex);
    if (seconds > m_now) m_now = seconds;
    // Most frames nothing is due: waking the network's thread then would cost a context switch
    // a frame for nothing.
    if (!m_busy && !hasDueJob()) return;
    m_wake.notify_all();
    m_idle.wait(lock, [this] { return !m_busy && !hasDueJob(); });
}

void AdNetworkThread::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || hasDueJob(); });
        // Stopping wins over due jobs, which are dropped unrun.
        if (m_stop) return;
        auto job = std::move(m_jobs.begin()->second);
        m_jobs.erase(m_jobs.begin());
        m_busy = true;
        // Unlocked so that the job may call schedule() or now(); m_busy keeps advanceTo waiting
        // until the callback is posted.
        lock.unlock();
        if (auto callback = job()) m_queue.post(std::move(callback));
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
}

}  // namespace kits::ads
