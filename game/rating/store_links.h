#pragma once

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

/// The store page of a game: "market://details?id=" followed by its package identifier.
std::string storePageLink(std::string_view packageId);

/// Opens the store page of another game of the same makers (the menus' "More games").
void openPromoGame(engine::World& world, std::string_view packageId);

}  // namespace game
