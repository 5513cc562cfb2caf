#pragma once

namespace game {

/// Names the coin rewards' state and operations for tools: the calendar, the free coins, the
/// timed reward and the skip-level video.
void registerRewardProbes();

}  // namespace game
