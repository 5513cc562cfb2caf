#include <functional>
#include <optional>
#include <utility>

#include <emscripten.h>

#include "platform/sdl/window_app.h"
#include "platform/web/browser_page.h"

// The browser's frame loop: the page owns it, so each animation frame runs one step (a frame of
// the game, or one command of a script) and hands control back. Nothing blocks: the page stays
// responsive, and the canvas shows each frame when the step returns.

namespace platform {
namespace {

std::function<std::optional<int>()> g_step;

void animationFrame() {
    if (const auto status = g_step()) {
        emscripten_cancel_main_loop();
        web::pageFinished(*status);
    }
}

}  // namespace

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
    // Never returns: the browser unwinds the call and calls animationFrame from then on. What
    // the caller made on its stack (the engine, this window) stays as it is.
    emscripten_set_main_loop(animationFrame, 0, true);
    return 0;
}

}  // namespace platform
