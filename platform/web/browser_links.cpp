#include <memory>
#include <string>

#include <emscripten.h>

#include "engine/core/log.h"
#include "platform/sdl/url_opener.h"

namespace platform {
namespace {

/// Opens the game's links as a web page's links open: a web address in a new tab, a mail link
/// in the visitor's mail program (the page stays), and a store link of the form
/// "market://details?id=ID" as the store's web page for that game.
class BrowserUrlOpener : public engine::UrlOpener {
  public:
    void open(const std::string& url) override {
        engine::log().info("links", "opening " + url);
        EM_ASM({ Module.curbsideOpenLink(UTF8ToString($0)); }, url.c_str());
    }
};

}  // namespace

std::unique_ptr<engine::UrlOpener> makeUrlOpener() {
    return std::make_unique<BrowserUrlOpener>();
}

}  // namespace platform
