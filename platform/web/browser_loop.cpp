#include <functional>
#include <optional>
#include <utility>

#include <GLES3/gl3.h>
#include <emscripten.h>

#include "platform/sdl/window_app.h"
#include "platform/web/browser_page.h"

// The browser's frame loop: the page owns it, so each animation frame runs one step (a frame of
// the game; under a script, one command or one frame of a running command such as `wait`) and
// hands control back. Nothing blocks: the page takes input and shows each frame as it comes.

namespace platform {
namespace {

std::function<std::optional<int>()> g_step;
std::function<void()> g_afterwards;

// A page does not exit: once the steps give their status (a script has ended), the game goes
// on for the player, one frame an animation frame, until it quits.
void animationFrame() {
    if (const auto status = g_step()) {
        web::pageFinished(*status);
        g_afterwards();
    }
}

}  // namespace

// Chromium's WebGL finish() only flushes: a pixel read back from the window waits for the GPU
// process to have drawn the frame, as glFinish does on a desktop.
void WindowApp::finishDrawing() {
    GLint reading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
}

int WindowApp::run() {
    return runSteps([this]() -> std::optional<int> {
        step();
        if (m_closing) return 0;
        return std::nullopt;
    });
}

int WindowApp::runSteps(const std::function<std::optional<int>()>& step) {
    web::attachPage(m_engine, *this);
    g_step = step;
    const auto quit = [] {
        emscripten_cancel_main_loop();
        web::pageQuit();
    };
    g_afterwards = [this, quit] {
        if (m_closing) return quit();
        g_step = [this, quit]() -> std::optional<int> {
            this->step();
            if (m_closing) quit();
            return std::nullopt;
        };
    };
    // Never returns: the browser unwinds the call and calls animationFrame from then on. What
    // the caller made on its stack (the engine, this window) stays as it is.
    emscripten_set_main_loop(animationFrame, 0, true);
    return 0;
}

}  // namespace platform
