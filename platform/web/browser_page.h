#pragma once

#include <optional>

namespace engine {
class Engine;
}

namespace platform {
class WindowApp;
}

namespace platform::web {

/// Joins the game to its page (platform/web/browser_page.js): every save the file took is
/// written through to IndexedDB, the browser's back action is the back key, tilt comes from
/// the device's motion sensor, and the page learns when the first frame was drawn and when
/// each scene first became active (`window.curbsideTimes`).
void attachPage(engine::Engine& engine, WindowApp& window);

/// Tells the page that the game or its script has ended (`window.curbsideScriptDone`).
void pageFinished(int status);
/// Tells the page that the game has quit: nothing runs any more.
void pageQuit();

}  // namespace platform::web
