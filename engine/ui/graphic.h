#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

/// Something drawn in the interface: a colour, whether it catches presses, and an alpha fade.
class Graphic : public Component {
  public:
    /// Linear RGBA, each 0..1.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Whether presses stop at this graphic (and so never reach what lies behind it).
    bool raycastTarget = true;

    /// Fades the drawn alpha (a factor on top of the colour's) to `target` over `duration`
    /// seconds, of unscaled time when `ignoreTimeScale`, else of scaled time.
    void crossFadeAlpha(float target, float duration, bool ignoreTimeScale);
    /// The current fade factor, 0..1.
    float fadeAlpha() const { return m_fadeAlpha; }
    /// Colour alpha times the fade factor.
    float drawnAlpha() const { return color.a * m_fadeAlpha; }

    /// Moves the fade on by one frame; called by the interface system.
    void advanceFade(float scaledSeconds, float unscaledSeconds);

  private:
    float m_fadeAlpha = 1.0f;
    float m_fadeFrom = 1.0f;
    float m_fadeTarget = 1.0f;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
    bool m_fadeUnscaled = false;
};

}  // namespace engine
