/*
 * Passes a link to the desktop through SDL; a failure is logged and not reported to the caller.
 */
#include "platform/sdl/sdl_url_opener.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace platform {

void SdlUrlOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::log().warning("app", "could not open " + url + ": " + SDL_GetError());
    }
}

}  // namespace platform
