#pragma once

namespace engine {
class Reflection;
}

namespace game {

/// Names the coin rewards' state and operations for tools: the calendar, the free coins, the
/// timed reward and the skip-level video.
void registerRewardProbes(engine::Reflection& r);

}  // namespace game
