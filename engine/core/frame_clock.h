#pragma once

#include <cstdint>

namespace engine {

/// The game's sense of time, advanced once per frame by the loop.
/// Scaled time is unscaled frame time multiplied by the time scale; a scale of 0 stops it.
/// Times are kept in double seconds so that waits end on exact frame boundaries.
class FrameClock {
  public:
    /// Starts a new frame lasting `unscaledSeconds` of real time.
    void beginFrame(double unscaledSeconds);

    /// Scaled duration of the current frame, in seconds.
    float deltaTime() const { return static_cast<float>(m_delta); }
    /// Unscaled duration of the current frame, in seconds.
    float unscaledDeltaTime() const { return static_cast<float>(m_unscaledDelta); }
    /// Scaled seconds since the clock started, as of the current frame.
    double time() const { return m_time; }
    /// Unscaled seconds since the clock started, as of the current frame.
    double unscaledTime() const { return m_unscaledTime; }
    /// Frames begun so far; the first frame is frame 1.
    std::int64_t frameCount() const { return m_frameCount; }

    float timeScale() const { return m_timeScale; }
    /// Takes effect from the next frame on; negative scales are treated as 0.
    void setTimeScale(float scale);

  private:
    double m_delta = 0.0;
    double m_unscaledDelta = 0.0;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    std::int64_t m_frameCount = 0;
    float m_timeScale = 1.0f;
};

}  // namespace engine
