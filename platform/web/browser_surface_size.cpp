#include <emscripten/html5.h>

#include "platform/sdl/surface_size.h"

namespace platform {

// The canvas's own size in pixels: the drawing buffer WebGL draws into and the page shows.
std::optional<glm::ivec2> currentSurfaceSize(SDL_Window* /*window*/) {
    int width = 0, height = 0;
    if (emscripten_get_canvas_element_size("#canvas", &width, &height) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return glm::ivec2{width, height};
}

}  // namespace platform
