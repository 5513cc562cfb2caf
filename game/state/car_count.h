#pragma once

namespace game {

/// How many cars the game has. The garage's terms, the level scene's `Player` entries and the
/// car models each hold one per car and check their length against this; car indices run
/// 0 … kCarCount - 1.
inline constexpr int kCarCount = 7;

}  // namespace game
