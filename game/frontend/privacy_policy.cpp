#include "game/frontend/privacy_policy.h"

#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/storage/save_store.h"
#include "game/state/save_keys.h"

namespace game {

// On waking, before any component of the menu starts, so that a player who consented before
// never sees the panel for a frame.
void PrivacyPolicy::awake() {
    auto* store = world().system<engine::SaveStore>();
    if (store && store->getInt(keys::kPrivacyPolicy) == 1) handOver();
}

void PrivacyPolicy::AcceptPolicy() {
    if (auto* store = world().system<engine::SaveStore>()) store->setInt(keys::kPrivacyPolicy, 1);
    handOver();
}

void PrivacyPolicy::Exit() {
    if (auto* app = world().system<engine::Application>()) app->quit();
}

void PrivacyPolicy::handOver() {
    if (auto* loading = LoadingCanvas.get()) loading->setActive(true);
    gameObject().setActive(false);
}

}  // namespace game
