/*
 * Asks the library that holds the current context, EGL first and then GLX, for the width and
 * height of its draw surface, and turns a failed query or a zero side into an empty result.
 */
#include "platform/sdl/surface_size.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/egl.h>
#include <epoxy/glx.h>

namespace platform {

std::optional<glm::ivec2> currentSurfaceSize(SDL_Window* window) {
    // EGL: Wayland, the offscreen driver, and X11 with a GLES context.
    if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) {
        const EGLDisplay display = eglGetCurrentDisplay();
        const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        EGLint width = 0, height = 0;
        if (surface != EGL_NO_SURFACE && eglQuerySurface(display, surface, EGL_WIDTH, &width) &&
            eglQuerySurface(display, surface, EGL_HEIGHT, &height) && width > 0 && height > 0) {
            return glm::ivec2{width, height};
        }
        return std::nullopt;
    }
    // SDL_GetWindowWMInfo fails unless the version field is filled in first; the X11 display it
    // yields is what the GLX queries need.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    Display* display = info.info.x11.display;
    if (!epoxy_has_glx(display) || !glXGetCurrentContext()) return std::nullopt;
    // Zero to start with, so a query that writes nothing ends in the empty result below.
    unsigned width = 0, height = 0;
    const GLXDrawable drawable = glXGetCurrentDrawable();
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    if (width == 0 || height == 0) return std::nullopt;
    return glm::ivec2{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace platform
