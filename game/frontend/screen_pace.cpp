/*
 * Applies the scene's frame rate and redraw step at start and undoes them on destruction,
 * restoring fixed defaults rather than whatever values were set before.
 */
#include "game/frontend/screen_pace.h"

#include "engine/app/application.h"
#include "engine/scene/world.h"

namespace game {

void ScreenPace::start() {
    if (auto* app = world().system<engine::Application>()) {
        app->setTargetFrameRate(framesPerSecond);
        app->setSceneRedrawStep(sceneRedrawStep);
    }
}

void ScreenPace::onDestroy() {
    if (auto* app = world().system<engine::Application>()) {
        app->setTargetFrameRate(engine::Application::kDefaultFrameRate);
        app->setSceneRedrawStep(0.0f);
    }
}

}  // namespace game
