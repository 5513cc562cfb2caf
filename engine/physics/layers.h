#pragma once

#include <cstdint>

namespace engine {

/// Physics layers of the game's objects (GameObject::layer) and masks of them.
namespace layers {
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kGround = 7;
constexpr int kBuildings = 8;
constexpr int kVehicles = 9;
constexpr int kTraffic = 10;
constexpr int kZones = 11;
constexpr int kPeople = 12;

using Mask = std::uint32_t;
constexpr Mask mask(int layer) {
    return Mask{1} << layer;
}
constexpr Mask kEverything = ~Mask{0};
}  // namespace layers

}  // namespace engine
