#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

/// What a suspended TimedSequence waits for.
struct SequenceWait {
    enum class Kind { NextFrame, Seconds };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
};

/// A routine that a component starts and the frame loop runs step by step:
///
///     TimedSequence Popup::showOk() {
///         co_await seconds(1.0f);   // scaled game time
///         okButton->setInteractable(true);
///     }
///     ...
///     startSequence(showOk());
///
/// The sequence does nothing until started; starting runs it to its first wait before the
/// starting call returns. It is owned by the scheduler from then on, and dropped (its frame
/// destroyed, locals included) when its component's object is deactivated or its scene is left.
/// Per-frame code throws nothing: an exception escaping a sequence terminates the game.
class TimedSequence {
  public:
    struct promise_type {
        SequenceWait wait;

        TimedSequence get_return_object() {
            return TimedSequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedSequence(TimedSequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    TimedSequence& operator=(TimedSequence&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    TimedSequence(const TimedSequence&) = delete;
    TimedSequence& operator=(const TimedSequence&) = delete;
    ~TimedSequence() { reset(); }

    /// Hands the coroutine over to its new owner (the scheduler).
    Handle release() { return std::exchange(m_handle, {}); }

  private:
    explicit TimedSequence(Handle handle) : m_handle(handle) {}
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }

    Handle m_handle;
};

/// Awaitable: suspends a TimedSequence with a given wait.
struct SequenceAwaiter {
    SequenceWait wait;

    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle handle) const noexcept {
        handle.promise().wait = wait;
    }
    void await_resume() const noexcept {}
};

/// Waits `s` seconds of scaled game time. A time scale of 0 stops the wait; a wait of 0 or less
/// resumes on the next frame.
inline SequenceAwaiter seconds(float s) {
    return {{SequenceWait::Kind::Seconds, static_cast<double>(s)}};
}

/// Waits until the next frame.
inline SequenceAwaiter nextFrame() {
    return {{SequenceWait::Kind::NextFrame, 0.0}};
}

}  // namespace engine
