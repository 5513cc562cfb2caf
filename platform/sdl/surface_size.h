#pragma once

#include <glm/glm.hpp>
#include <optional>

struct SDL_Window;

namespace platform {

/// The size in pixels of the surface the current OpenGL context draws into, asked of EGL or
/// GLX. SDL's own answer is what the game last asked for: without a window manager a
/// fullscreen request leaves the window as it was while SDL reports the screen's size. Empty
/// when neither EGL nor GLX holds the current context.
std::optional<glm::ivec2> currentSurfaceSize(SDL_Window* window);

}  // namespace platform
