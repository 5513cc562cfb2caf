/*
 * Builds a market link from a package identifier and passes it to the world's Application; without
 * one, nothing opens.
 */
#include "game/rating/store_links.h"

#include "engine/app/application.h"

namespace game {

std::string storePageLink(std::string_view packageId) {
    return "market://details?id=" + std::string(packageId);
}

void openPromoGame(engine::World& world, std::string_view packageId) {
    if (auto* app = world.system<engine::Application>()) app->openUrl(storePageLink(packageId));
}

}  // namespace game
