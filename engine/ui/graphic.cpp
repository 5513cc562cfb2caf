/*
 * Runs a fade as stored state: crossFadeAlpha records its ends and duration, and advanceFade
 * interpolates between them by elapsed time.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

namespace engine {

void Graphic::crossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
    // Starting from the current alpha keeps an interrupted fade from jumping.
    m_fadeFrom = m_fadeAlpha;
    m_fadeTarget = std::clamp(target, 0.0f, 1.0f);
    m_fadeDuration = std::max(0.0f, duration);
    m_fadeElapsed = 0.0f;
    m_fadeUnscaled = ignoreTimeScale;
    if (m_fadeDuration == 0.0f) m_fadeAlpha = m_fadeTarget;
}

void Graphic::advanceFade(float scaledSeconds, float unscaledSeconds) {
    if (m_fadeAlpha == m_fadeTarget) return;
    m_fadeElapsed += m_fadeUnscaled ? unscaledSeconds : scaledSeconds;
    const float t = m_fadeDuration > 0.0f ? std::min(1.0f, m_fadeElapsed / m_fadeDuration) : 1.0f;
    m_fadeAlpha = m_fadeFrom + (m_fadeTarget - m_fadeFrom) * t;
    // Landing exactly on the target lets the equality test above end the fade.
    if (t >= 1.0f) m_fadeAlpha = m_fadeTarget;
}

}  // namespace engine
