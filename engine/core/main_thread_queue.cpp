#include "engine/core/main_thread_queue.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(m_mutex);
    m_work.push_back(std::move(work));
}

size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_work);
    }
    // Run outside the lock: work may post more work.
    for (auto& work : batch) work();
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(m_mutex);
    return m_work.size();
}

}  // namespace engine
