#include <limits>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/sdl/window_app.h"

// The desktop's frame loop: the program owns it, paces it and sleeps on a still screen. (In a
// browser the page owns the loop: platform/web/browser_loop.cpp.)

namespace platform {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// After this many frames with nothing new to draw the screen counts as still: the loop then
// sleeps on events, running the game at a low rate until something is pressed or changes.
constexpr int kStillAfterFrames = 30;
constexpr double kStillFrameSeconds = 0.1;

}  // namespace

int WindowApp::run() {
    runFor(std::numeric_limits<double>::infinity());
    return 0;
}

void WindowApp::runFor(double seconds) {
    const std::uint64_t begin = SDL_GetPerformanceCounter();
    const auto elapsed = [&] {
        return static_cast<double>(SDL_GetPerformanceCounter() - begin) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };
    while (!m_closing && elapsed() < seconds) {
        const std::uint64_t start = SDL_GetPerformanceCounter();
        step();
        // Without vsync (a virtual display), hold the pace at 60 frames a second, or at the
        // fewer a calm screen asks for; on a still screen, at a few. Either way an event ends
        // the wait at once.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        const double frameSeconds =
            std::max(kFrameSeconds, 1.0 / m_engine.application().targetFrameRate());
        if (m_stillFrames < kStillAfterFrames) {
            if (spent < frameSeconds - 0.001)
                SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
        } else if (spent < kStillFrameSeconds - 0.001) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event,
                                     static_cast<int>((kStillFrameSeconds - spent) * 1000.0))) {
                handle(event);
                m_stillFrames = 0;
            }
        }
    }
}

void WindowApp::finishDrawing() {
    glFinish();
}

int WindowApp::runSteps(const std::function<std::optional<int>()>& step) {
    for (;;) {
        if (const auto status = step()) return *status;
    }
}

}  // namespace platform
