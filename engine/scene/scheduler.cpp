/*
 * Drives coroutines and one-shot callbacks from the frame clock. A started coroutine runs at once
 * to its first wait, and resume() turns that wait into a due time and an earliest frame, which
 * run() tests on each pass. Cancelling clears an entry's owner but can leave its slot; sweep()
 * erases dead slots, and its callers hold it back while a run() is under way, so indexes and
 * references in the loops stay good.
 */
#include "engine/scene/scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Float frame times added up do not land exactly on whole seconds; a microsecond of slack makes
// a wait of N frames' worth end on frame N.
constexpr double kBoundarySlack = 1e-6;

}  // namespace

Scheduler::~Scheduler() {
    for (auto& sequence : m_sequences) {
        if (sequence->handle) sequence->handle.destroy();
    }
}

// Both tests must pass: the frame test keeps a zero wait from ending in the frame that began it,
// the time test handles longer ones. A wait due at 6.0 ends even if the added-up clock reads
// 5.9999999.
bool Scheduler::isDue(double at, std::int64_t notBeforeFrame) const {
    return m_clock.frameCount() >= notBeforeFrame && m_clock.time() + kBoundarySlack >= at;
}

void Scheduler::start(Component& owner, TimedSequence sequence) {
    auto entry = std::make_unique<Sequence>();
    entry->owner = &owner;
    entry->handle = sequence.release();
    if (!entry->handle) return;
    // The reference is to the heap entry, not the vector slot, so it survives the vector growing
    // when the coroutine starts another one.
    Sequence& started = *entry;
    m_sequences.push_back(std::move(entry));
    resume(started);
    if (m_running == 0) sweep();
}

void Scheduler::resume(Sequence& sequence) {
    sequence.running = true;
    // Cleared first, so a suspension that writes no wait counts as a wait for the next frame.
    sequence.handle.promise().wait = {};
    sequence.handle.resume();
    sequence.running = false;

    if (!sequence.owner || sequence.handle.done()) {
        sequence.handle.destroy();
        sequence.handle = {};
        return;
    }
    const SequenceWait wait = sequence.handle.promise().wait;
    // At time 2.0 on frame 120, seconds(0.5) gives time 2.5 and frame 121, while nextFrame() gives
    // time 2.0 and frame 121.
    sequence.notBeforeFrame = m_clock.frameCount() + 1;
    sequence.resumeAt = wait.kind == SequenceWait::Kind::Seconds && wait.seconds > 0.0
                            ? m_clock.time() + wait.seconds
                            : m_clock.time();
}

void Scheduler::callAfter(Component& owner, float seconds, std::function<void()> call) {
    auto entry = std::make_unique<DelayedCall>();
    entry->owner = &owner;
    entry->call = std::move(call);
    entry->notBeforeFrame = m_clock.frameCount() + 1;
    entry->dueAt = m_clock.time() + std::max(0.0, static_cast<double>(seconds));
    m_calls.push_back(std::move(entry));
}

void Scheduler::cancelSequences(const Component& owner) {
    for (auto& sequence : m_sequences) {
        if (sequence->owner != &owner) continue;
        sequence->owner = nullptr;
        // A running coroutine cannot be destroyed from inside; resume() drops it at its next wait.
        if (!sequence->running && sequence->handle) {
            sequence->handle.destroy();
            sequence->handle = {};
        }
    }
    if (m_running == 0) sweep();
}

void Scheduler::cancelDelayedCalls(const Component& owner) {
    for (auto& call : m_calls) {
        if (call->owner == &owner) call->owner = nullptr;
    }
    if (m_running == 0) sweep();
}

size_t Scheduler::sequenceCount(const Component& owner) const {
    return static_cast<size_t>(std::count_if(m_sequences.begin(), m_sequences.end(),
                                             [&](const auto& s) { return s->owner == &owner; }));
}

size_t Scheduler::delayedCallCount(const Component& owner) const {
    return static_cast<size_t>(std::count_if(m_calls.begin(), m_calls.end(),
                                             [&](const auto& c) { return c->owner == &owner; }));
}

void Scheduler::run() {
    ++m_running;
    // Entries added during this pass sit past the snapshot and wait for the next frame anyway.
    const size_t sequenceSnapshot = m_sequences.size();
    for (size_t i = 0; i < sequenceSnapshot; ++i) {
        Sequence& sequence = *m_sequences[i];
        if (sequence.owner && sequence.handle && !sequence.running &&
            isDue(sequence.resumeAt, sequence.notBeforeFrame)) {
            resume(sequence);
        }
    }
    const size_t callSnapshot = m_calls.size();
    for (size_t i = 0; i < callSnapshot; ++i) {
        DelayedCall& call = *m_calls[i];
        if (call.owner && isDue(call.dueAt, call.notBeforeFrame)) {
            call.owner = nullptr;  // once only, even if the call schedules itself again
            // Moved out so that the captures die right after the call and not at the sweep.
            auto work = std::move(call.call);
            work();
        }
    }
    --m_running;
    if (m_running == 0) sweep();
}

void Scheduler::sweep() {
    // A running sequence keeps its slot, since resume() still writes to it after the coroutine
    // returns.
    std::erase_if(m_sequences, [](const auto& s) { return !s->handle && !s->running; });
    std::erase_if(m_calls, [](const auto& c) { return c->owner == nullptr; });
}

}  // namespace engine
