#pragma once

#include <memory>

#include "engine/app/application.h"

namespace platform {

/// How links open where the game runs: through the desktop's programs (DesktopUrlOpener), or
/// in a browser as the page's links (platform/web/browser_links.cpp).
std::unique_ptr<engine::UrlOpener> makeUrlOpener();

}  // namespace platform
