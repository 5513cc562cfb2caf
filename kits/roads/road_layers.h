#pragma once

namespace kits {

/// The physics layers of what moves along the streets and what lines them: the driving kits
/// ray-cast for these to keep their distance, so a scene that uses the kits puts its cars and
/// buildings on them (the game's whole table is scenes/content/physics_layers.h).
namespace road_layers {
constexpr int kBuildings = 8;
/// The player's car and any other car the player may drive.
constexpr int kVehicles = 9;
/// The traffic kit's cars.
constexpr int kTraffic = 10;
}  // namespace road_layers

}  // namespace kits
