#include "engine/core/random.h"

namespace engine {

// Distributions are computed by hand, not with <random>'s, so the sequence for a seed does not
// depend on the standard library's implementation.

float Random::value() {
    return static_cast<float>(static_cast<double>(m_engine() >> 11) * 0x1.0p-53);
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    const double unit = static_cast<double>(m_engine() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(static_cast<double>(min) +
                              unit * (static_cast<double>(max) - static_cast<double>(min)));
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw = m_engine();
    while (draw >= limit) draw = m_engine();
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
