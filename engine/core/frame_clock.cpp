/*
 * Adds each frame to real and scaled time together, treating negative durations as zero so that
 * neither runs backwards.
 */
#include "engine/core/frame_clock.h"

#include <algorithm>

namespace engine {

void FrameClock::beginFrame(double unscaledSeconds) {
    m_unscaledDelta = std::max(0.0, unscaledSeconds);
    // At scale 0.5, a 0.02 s frame adds 0.01 s.
    m_delta = m_unscaledDelta * static_cast<double>(m_timeScale);
    m_unscaledTime += m_unscaledDelta;
    m_time += m_delta;
    ++m_frameCount;
}

void FrameClock::setTimeScale(float scale) {
    m_timeScale = std::max(0.0f, scale);
}

}  // namespace engine
