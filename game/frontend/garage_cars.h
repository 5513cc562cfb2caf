#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/state/car_count.h"

namespace game {

/// What the garage's browser does with its `next` control for a car.
enum class NextControl { Untouched, HiddenWhenOwned, Hidden };

/// The garage's terms for one car: what it costs and how it is offered.
struct GarageCar {
    std::int32_t price;           ///< coins; 0 for the free car
    std::string_view priceText;   ///< as the browser shows it
    std::string_view unlockHint;  ///< with the text widget's colour markup
    NextControl next;
};

/// The garage's terms for each car, by index (the level scene's `Player` entries); car N is owned
/// when saved "carN" is 1, car 0 always.
inline constexpr auto kGarageCars = std::to_array<GarageCar>({
    {0, "", "", NextControl::Untouched},
    {1200, "1,200", "This item will automatically Unlocked after <color=red> 4TH Level </color>",
     NextControl::Untouched},
    {2000, "2,000", "This item will automatically Unlocked after <color=red> 7th Level </color>",
     NextControl::HiddenWhenOwned},
    {3000, "3,000", "This item will automatically Unlocked after <color=red> 6th Level </color>",
     NextControl::Untouched},
    {4000, "4,000", "This item will automatically Unlocked after <color=red> 8th Level </color>",
     NextControl::Hidden},
    {5000, "5,000", "This item will automatically Unlocked after <color=red> 8th Level </color>",
     NextControl::Hidden},
    {6000, "6,000", "This item will automatically Unlocked after <color=red> 8th Level </color>",
     NextControl::Hidden},
});
static_assert(kGarageCars.size() == kCarCount, "one entry a car");

/// Whether `index` is a car that can be bought (1 … 6).
constexpr bool isPurchasableCar(int index) {
    return index >= 1 && index < static_cast<int>(kGarageCars.size());
}

}  // namespace game
