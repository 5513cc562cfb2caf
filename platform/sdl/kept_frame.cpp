#include "platform/sdl/kept_frame.h"

#include <epoxy/gl.h>

namespace platform {

KeptFrame::~KeptFrame() {
    release();
}

bool KeptFrame::ensure(glm::ivec2 pixels) {
    if (made() && m_pixels == pixels) return false;
    if (!made()) {
        glGenFramebuffers(1, &m_scene);
        glGenRenderbuffers(1, &m_sceneColor);
        glGenRenderbuffers(1, &m_sceneDepth);
        glGenFramebuffers(1, &m_frame);
        glGenRenderbuffers(1, &m_frameColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, m_sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixels.x, pixels.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m_sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, pixels.x, pixels.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m_frameColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixels.x, pixels.y);
    glBindFramebuffer(GL_FRAMEBUFFER, m_scene);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_sceneDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_frameColor);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    m_pixels = pixels;
    return true;
}

void KeptFrame::release() {
    if (!made()) return;
    glDeleteFramebuffers(1, &m_scene);
    glDeleteFramebuffers(1, &m_frame);
    glDeleteRenderbuffers(1, &m_sceneColor);
    glDeleteRenderbuffers(1, &m_sceneDepth);
    glDeleteRenderbuffers(1, &m_frameColor);
    m_scene = m_sceneColor = m_sceneDepth = m_frame = m_frameColor = 0;
    m_pixels = glm::ivec2{0};
}

void KeptFrame::sceneToFrame(glm::ivec4 clip) const {
    glDisable(GL_SCISSOR_TEST);  // a copy obeys the scissor too
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scene);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frame);
    glBlitFramebuffer(clip.x, clip.y, clip.x + clip.z, clip.y + clip.w, clip.x, clip.y,
                      clip.x + clip.z, clip.y + clip.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void KeptFrame::frameToWindow() const {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_pixels.x, m_pixels.y, 0, 0, m_pixels.x, m_pixels.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
