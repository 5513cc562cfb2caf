#include "game/state/saved_state.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace game {

std::int32_t saturatingAdd(std::int32_t value, std::int64_t delta) {
    using Limits = std::numeric_limits<std::int32_t>;
    // Any delta wider than the whole range saturates alike; bounding it first keeps the 64-bit
    // sum itself from overflowing.
    constexpr std::int64_t kSpan = std::int64_t{Limits::max()} - Limits::min();
    const std::int64_t sum = value + std::clamp(delta, -kSpan, kSpan);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
}

SavedState SavedState::of(const engine::World& world) {
    auto* store = world.system<engine::SaveStore>();
    assert(store && "the engine always holds a save store");
    return SavedState(*store);
}

std::int32_t SavedState::addInt(std::string_view key, std::int64_t delta) {
    const std::int32_t value = saturatingAdd(getInt(key), delta);
    setInt(key, value);
    return value;
}

bool SavedState::ownsCar(int index) const {
    return index == 0 || getInt(carKey(index)) == 1;
}

}  // namespace game
