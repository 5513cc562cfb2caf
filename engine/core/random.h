#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// Seeded uniform random numbers; the same seed gives the same sequence on every run.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : m_engine(seed) {}

    void seed(std::uint64_t seed) { m_engine.seed(seed); }
    /// Uniform in [min, max] (both ends included); `min` when the range is empty.
    float range(float min, float max);
    /// Uniform integer in [min, max) (upper end excluded); `min` when the range is empty.
    int range(int min, int max);
    /// Uniform in [0, 1).
    float value();

  private:
    std::mt19937_64 m_engine;
};

}  // namespace engine
