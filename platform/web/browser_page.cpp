/*
 * Connects the game's save, tilt and step callbacks to functions on the page's Module object, and
 * reports the end of a script or of the game there too.
 */
#include "platform/web/browser_page.h"

#include <set>
#include <string>

#include <emscripten.h>

#include "engine/app/engine.h"
#include "engine/scene/scene.h"
#include "engine/storage/save_store.h"
#include "platform/sdl/window_app.h"

namespace platform::web {
namespace {

// The scenes that have been active, so that each is reported once, when it first is.
std::set<std::string, std::less<>> g_scenesSeen;
bool g_firstFrameSeen = false;

}  // namespace

// The step observer keeps references to both arguments, so engine and window must outlive the main
// loop.
void attachPage(engine::Engine& engine, WindowApp& window) {
    engine.store().setAfterCommit([] { EM_ASM(Module.curbsidePersist()); });
    window.setTiltSource([]() -> std::optional<float> {
        const double along = EM_ASM_DOUBLE(return Module.curbsideTilt());
        if (along != along) return std::nullopt;  // NaN: no sensor, or not allowed
        return static_cast<float>(along);
    });
    window.setStepObserver([&engine, &window] {
        if (EM_ASM_INT(return Module.curbsideTakeBack())) engine.input().tap(engine::Key::Escape);
        if (!g_firstFrameSeen && window.lastFrameDrew()) {
            g_firstFrameSeen = true;
            EM_ASM(Module.curbsideNoteFirstFrame());
        }
        // Keyed by name and never cleared, so a scene loaded again under the same name is not
        // reported twice.
        if (const engine::Scene* scene = engine.world().activeScene();
            scene && !g_scenesSeen.contains(scene->name())) {
            g_scenesSeen.insert(scene->name());
            EM_ASM({ Module.curbsideNoteScene(UTF8ToString($0)); }, scene->name().c_str());
        }
    });
}

// Does not stop the loop: animationFrame then calls g_afterwards, which quits or plays on.
void pageFinished(int status) {
    EM_ASM({ Module.curbsideFinished($0); }, status);
}

// runSteps cancels the main loop just before calling this.
void pageQuit() {
    EM_ASM(Module.curbsideQuit());
}

}  // namespace platform::web
