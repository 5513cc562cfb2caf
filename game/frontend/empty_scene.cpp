/*
 * Runs the wait as a coroutine, so frames go on meanwhile; without a MediationManager only the
 * banner is missing.
 */
#include "game/frontend/empty_scene.h"

#include "engine/scene/world.h"
#include "game/ads/mediation_manager.h"

namespace game {

void EmptyScene::start() {
    if (MediationManager::Instance) MediationManager::Instance->ShowTopBanner();
    startSequence(wait());
}

engine::TimedSequence EmptyScene::wait() {
    co_await engine::seconds(5.0f);
    world().loadScene("MainMenu");
}

}  // namespace game
