#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

/// A picture (or a plain coloured rectangle when it has none), optionally filled partly:
/// a health bar, a fuel gauge, a radial timer.
class Image : public Graphic {
  public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    /// Name of the picture, as the renderer knows it; empty for a plain rectangle.
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
    /// the top. Radial: 0 starts at the bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return m_fillAmount; }
    /// Clamped to 0..1.
    void setFillAmount(float amount);

  private:
    float m_fillAmount = 1.0f;
};

}  // namespace engine
