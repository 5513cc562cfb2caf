#pragma once

#include <cstdint>

namespace engine {

/// Physics layers (GameObject::layer, 0 … 31) and masks of them for ray casts. The engine gives
/// no layer a meaning beyond the default one new objects start on; the game names its own.
namespace layers {
constexpr int kDefault = 0;

using Mask = std::uint32_t;
constexpr Mask mask(int layer) {
    return Mask{1} << layer;
}
constexpr Mask kEverything = ~Mask{0};
}  // namespace layers

}  // namespace engine
