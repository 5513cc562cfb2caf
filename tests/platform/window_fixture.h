#pragma once

#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/engine.h"
#include "platform/sdl/window_app.h"

namespace testing_support {

/// A real window (offscreen unless a display is set, silent) on an engine the test fills, with
/// fixed 1/60 s steps and mouse presses sent as SDL events.
class WindowFixture : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    /// Opens the window; call once the engine's scenes are registered.
    void openWindow(glm::ivec2 size = {1280, 720}) {
        platform::WindowOptions options;
        options.width = size.x;
        options.height = size.y;
        options.fixedTimeStep = true;
        window = std::make_unique<platform::WindowApp>(engine, options);
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) window->step();
    }
    /// Queues a key's press and release.
    void key(SDL_Scancode scancode) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = scancode;
            SDL_PushEvent(&event);
        }
    }
    /// Queues one mouse button event (down or up) at a point of the window.
    void mouse(Uint32 type, glm::vec2 at) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Sint32>(at.x);
        event.button.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&event);
    }

    engine::Engine engine;
    std::unique_ptr<platform::WindowApp> window;
};

}  // namespace testing_support
