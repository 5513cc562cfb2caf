#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

/// A rectangle on screen, in pixels, origin at the top left, y growing downwards.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

/// Where an interface element sits inside its parent's rectangle.
/// Anchors and pivot are fractions of the parent (0,0 top left; 1,1 bottom right); position and
/// size are in reference pixels of the 1280×720 canvas and scale with the screen. The object's
/// local scale scales the rectangle about its pivot (popup animations).
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    /// Size beyond the anchors' span (the whole size when both anchors meet).
    glm::vec2 sizeDelta{100.0f, 100.0f};
    /// Covers the whole screen whatever the anchors say, beyond the canvas's 16:9 rectangle
    /// (which a wider or taller screen shows with bands beside or above it): a backdrop.
    bool coverScreen = false;

    /// Centred at `position` relative to the parent's centre, with a fixed size.
    void place(glm::vec2 position, glm::vec2 size);
    /// Fills the parent, inset by `margin` reference pixels on every side.
    void stretch(float margin = 0.0f);
    /// Fills the whole screen (see coverScreen).
    void cover();

    /// The rectangle computed by the last layout, in screen pixels.
    const Rect& screenRect() const { return m_screenRect; }

  private:
    friend class UiSystem;
    Rect m_screenRect;
};

}  // namespace engine
