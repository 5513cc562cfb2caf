#pragma once

#include <atomic>

#include "engine/scene/world.h"

namespace kits::ads {

/// What the simulated networks do from now on; tools and tests set it. Read on the networks'
/// threads, hence atomic.
struct AdSettings : engine::WorldSystem {
    std::atomic<bool> sdkFill{true};
    std::atomic<bool> fallbackFill{true};
    /// Seconds of unscaled time a load (or an initialisation) takes.
    std::atomic<double> latency{0.5};
};

}  // namespace kits::ads
