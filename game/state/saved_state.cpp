#include "game/state/saved_state.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace game {

SavedState SavedState::of(const engine::World& world) {
    auto* store = world.system<engine::SaveStore>();
    assert(store && "the engine always holds a save store");
    return SavedState(*store);
}

std::int32_t SavedState::raise(std::string_view key, std::int32_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(getInt(key)) + amount;
    const auto value = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    setInt(key, value);
    return value;
}

bool SavedState::ownsCar(int index) const {
    return index == 0 || getInt(carKey(index)) == 1;
}

}  // namespace game
