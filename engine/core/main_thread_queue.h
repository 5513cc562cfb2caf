#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Work posted from any thread, run on the game thread when the loop drains the queue
/// (once per frame, before physics). Callbacks posted while draining run on the next drain.
class MainThreadQueue {
  public:
    void post(std::function<void()> work);
    /// Runs everything posted before this call; returns how many ran. Game thread only.
    size_t drain();
    size_t pending() const;

  private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_work;
};

}  // namespace engine
