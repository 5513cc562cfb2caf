#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/sdl/gl_program.h"

namespace platform {

/// A calm screen's pictures, kept offscreen between frames: the 3D view's last drawing (with
/// the depth buffer its drawing needs), the interface's (over a clear background, its colours
/// multiplied by their cover), and the frame composed of the two, which goes to the window
/// whole (what a window's back buffer holds after a swap is not defined). So a new drawing of
/// the 3D view costs no redrawing of the interface, and a change in part of the screen is
/// composed in that part alone. Made when first needed; a running level releases them.
class KeptFrame {
  public:
    KeptFrame();
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;
    bool ok() const { return m_compose.ok(); }
    const std::string& error() const { return m_compose.error(); }

    /// Makes the pictures at `pixels`, or remakes them at a new size; true when they are new,
    /// so that nothing is kept in them yet.
    bool ensure(glm::ivec2 pixels);
    void release();
    bool made() const { return m_scene != 0; }

    unsigned sceneFramebuffer() const { return m_scene; }
    /// Binds the interface's picture with `clip` (x, y, width, height in GL's pixels, from the
    /// bottom left) cleared and scissored, ready for the interface to draw into.
    void beginInterface(glm::ivec4 clip) const;
    /// Composes the frame inside `clip`: the 3D picture with the interface's over it (or the
    /// interface's alone when it covers the screen), then copies the frame to the window.
    void composeToWindow(glm::ivec4 clip, bool covered) const;

  private:
    GlProgram m_compose;
    unsigned m_vao = 0;
    unsigned m_scene = 0;
    unsigned m_sceneColor = 0;
    unsigned m_sceneDepth = 0;
    unsigned m_interface = 0;
    unsigned m_interfaceTexture = 0;
    unsigned m_frame = 0;
    unsigned m_frameColor = 0;
    glm::ivec2 m_pixels{0};
};

}  // namespace platform
