#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/scene/timed_sequence.h"

namespace engine {

class Component;

/// Runs the timed sequences and delayed calls of every component, once per frame.
/// A wait started on frame F of S scaled seconds ends on the first later frame whose scaled time
/// has reached F's time + S (within a microsecond, so that sixty 1/60 s frames make a second).
class Scheduler {
  public:
    explicit Scheduler(const FrameClock& clock) : m_clock(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Takes the sequence over and runs it to its first wait.
    void start(Component& owner, TimedSequence sequence);
    /// Calls `call` once after `seconds` of scaled game time (on the next frame at the earliest).
    void callAfter(Component& owner, float seconds, std::function<void()> call);

    /// Drops every sequence of `owner`; a sequence that is running stops at its next wait.
    void cancelSequences(const Component& owner);
    void cancelDelayedCalls(const Component& owner);

    size_t sequenceCount(const Component& owner) const;
    size_t delayedCallCount(const Component& owner) const;

    /// Resumes every due sequence, then runs every due delayed call. What is started while this
    /// runs waits at least until the next frame.
    void run();

  private:
    struct Sequence {
        const Component* owner = nullptr;
        TimedSequence::Handle handle;
        double resumeAt = 0.0;
        std::int64_t notBeforeFrame = 0;
        bool running = false;
    };
    struct DelayedCall {
        const Component* owner = nullptr;
        std::function<void()> call;
        double dueAt = 0.0;
        std::int64_t notBeforeFrame = 0;
    };

    void resume(Sequence& sequence);
    bool isDue(double at, std::int64_t notBeforeFrame) const;
    void sweep();

    const FrameClock& m_clock;
    std::vector<std::unique_ptr<Sequence>> m_sequences;
    std::vector<std::unique_ptr<DelayedCall>> m_calls;
    int m_running = 0;  // nesting depth of run(); sweeping waits until it is 0
};

}  // namespace engine
