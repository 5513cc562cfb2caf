#pragma once

#include <glm/glm.hpp>

namespace platform {

/// A calm screen's pictures, kept offscreen between frames: the 3D view's last drawing (with
/// the depth buffer its drawing needs), and the whole frame, the interface composed over it.
/// A frame where only part of the interface changed redraws that part of the frame alone, and
/// the frame goes to the window whole (what a window's back buffer holds after a swap is not
/// defined). Made when first needed; a running level releases them.
class KeptFrame {
  public:
    KeptFrame() = default;
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    /// Makes both pictures at `pixels`, or remakes them at a new size; true when they are new,
    /// so that nothing is kept in them yet.
    bool ensure(glm::ivec2 pixels);
    void release();
    bool made() const { return m_scene != 0; }

    unsigned sceneFramebuffer() const { return m_scene; }
    unsigned frameFramebuffer() const { return m_frame; }
    /// Copies the kept 3D picture into the frame inside `clip` (x, y, width, height in GL's
    /// pixels, from the bottom left).
    void sceneToFrame(glm::ivec4 clip) const;
    /// Copies the whole frame to the window's framebuffer.
    void frameToWindow() const;

  private:
    unsigned m_scene = 0;
    unsigned m_sceneColor = 0;
    unsigned m_sceneDepth = 0;
    unsigned m_frame = 0;
    unsigned m_frameColor = 0;
    glm::ivec2 m_pixels{0};
};

}  // namespace platform
