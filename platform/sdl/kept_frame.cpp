/*
 * Keeps three offscreen pictures, the 3D scene, the interface and the composed frame, and brings
 * them to the window. ensure() must come first, as it allocates them; the scene is then drawn into
 * sceneFramebuffer(), the interface after beginInterface(), and composeToWindow() joins the two.
 * Outside its clip the frame keeps what earlier calls composed, so once ensure() has returned true
 * the next clip has to take in the whole picture. Every call that touches GL needs the context the
 * pictures were made in.
 */
#include "platform/sdl/kept_frame.h"

#include <epoxy/gl.h>

namespace platform {
namespace {

// The interface's picture holds colours already multiplied by their cover, which is what
// drawing each quad over the 3D view in turn would have laid over it.
const char* kComposeFragment = R"(
uniform sampler2D u_interface;
out vec4 o_color;
void main() {
    o_color = texelFetch(u_interface, ivec2(gl_FragCoord.xy), 0);
}
)";

// Leaves the scissor test on, so that clears as well as draws that follow stay inside the clip.
void clipTo(glm::ivec4 clip) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.x, clip.y, clip.z, clip.w);
}

}  // namespace

KeptFrame::KeptFrame() : m_compose(kFullScreenTriangleVertex, kComposeFragment) {
    // The triangle has no attributes, but core GL still wants a vertex array bound to draw. This
    // one is not part of release() and lasts as long as the object.
    glGenVertexArrays(1, &m_vao);
}

KeptFrame::~KeptFrame() {
    release();
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
}

bool KeptFrame::ensure(glm::ivec2 pixels) {
    if (made() && m_pixels == pixels) return false;
    // The names are made once. At a new size only their storage is replaced below, so
    // sceneFramebuffer() stays the same while the old contents are lost.
    if (!made()) {
        glGenFramebuffers(1, &m_scene);
        glGenRenderbuffers(1, &m_sceneColor);
        glGenRenderbuffers(1, &m_sceneDepth);
        glGenFramebuffers(1, &m_interface);
        glGenTextures(1, &m_interfaceTexture);
        glGenFramebuffers(1, &m_frame);
        glGenRenderbuffers(1, &m_frameColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, m_sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixels.x, pixels.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m_sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, pixels.x, pixels.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m_frameColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixels.x, pixels.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, m_interfaceTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.x, pixels.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The texture has a single level, and the default minifying filter expects mipmaps; without
    // this it would be incomplete and could not be read properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_scene);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_sceneDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, m_interface);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_interfaceTexture,
                           0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_frameColor);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_pixels = pixels;
    return true;
}

void KeptFrame::release() {
    // made() looks at m_scene alone, so all the names have to be created together and zeroed
    // together. A second release() does nothing.
    if (!made()) return;
    glDeleteFramebuffers(1, &m_scene);
    glDeleteFramebuffers(1, &m_interface);
    glDeleteFramebuffers(1, &m_frame);
    glDeleteRenderbuffers(1, &m_sceneColor);
    glDeleteRenderbuffers(1, &m_sceneDepth);
    glDeleteRenderbuffers(1, &m_frameColor);
    glDeleteTextures(1, &m_interfaceTexture);
    m_scene = m_sceneColor = m_sceneDepth = m_interface = m_interfaceTexture = m_frame =
        m_frameColor = 0;
    m_pixels = glm::ivec2{0};
}

void KeptFrame::beginInterface(glm::ivec4 clip) const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_interface);
    glViewport(0, 0, m_pixels.x, m_pixels.y);
    clipTo(clip);
    // Transparent black: where the interface draws nothing, its alpha stays 0 and the scene shows
    // through when composed.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void KeptFrame::composeToWindow(glm::ivec4 clip, bool covered) const {
    glDisable(GL_SCISSOR_TEST);  // a copy obeys the scissor too
    // A covering interface replaces every pixel in the clip, so copying the scene would be wasted.
    if (!covered) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scene);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frame);
        // The clip is a corner and a size, while the copy wants two corners: (10, 20, 100, 50)
        // becomes (10, 20) to (110, 70).
        glBlitFramebuffer(clip.x, clip.y, clip.x + clip.z, clip.y + clip.w, clip.x, clip.y,
                          clip.x + clip.z, clip.y + clip.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
    glViewport(0, 0, m_pixels.x, m_pixels.y);
    clipTo(clip);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The interface's colour is already multiplied by its alpha, so it is added as it is. White at
    // half cover is stored as 0.5 with alpha 0.5; over a scene value of 0.4 it gives 0.5 + 0.4 *
    // 0.5 = 0.7. When covered, the factor 0 drops whatever the frame held.
    glBlendFunc(GL_ONE, covered ? GL_ZERO : GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_compose.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_interfaceTexture);
    glUniform1i(m_compose.uniform("u_interface"), 0);
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    // Has to be off before the last copy, or only the clip would reach the window.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_pixels.x, m_pixels.y, 0, 0, m_pixels.x, m_pixels.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Ends with the window bound and blending, scissor and depth test off, but the viewport and
    // the compose program stay as set here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
