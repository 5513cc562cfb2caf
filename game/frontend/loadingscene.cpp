#include "game/frontend/loadingscene.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "game/ads/mediation_manager.h"
#include "game/rating/store_links.h"

namespace game {

void loadingscene::start() {
    startSequence(load());
}

engine::TimedSequence loadingscene::load() {
    const auto loading = world().loadSceneAsync(levelName);
    if (!loading) co_return;  // an unknown name: the world has said so in the log
    while (!loading->isDone) {
        if (auto* filler = loadingBarFiller.get()) {
            if (auto* bar = filler->getComponent<engine::Image>()) {
                // The last stretch of a load is over in a moment: show it full rather than
                // let the player watch it stand just short of the end.
                bar->setFillAmount(loading->progress > 0.8f ? 1.0f : loading->progress);
            }
        }
        co_await engine::nextFrame();
    }
    engine::log().info("loading", "Loading complete");
    if (auto* panel = loadobj.get()) panel->setActive(false);
    if (MediationManager::Instance) MediationManager::Instance->ShowTopBanner();
}

void loadingscene::PromoGame() {
    openPromoGame(world(), promoPackageId);
}

}  // namespace game
