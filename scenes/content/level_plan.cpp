#include "scenes/content/level_plan.h"

#include <limits>

namespace content {
namespace {

// A run written on the street grid: the crossing the car starts past, the block whose street
// side the passenger waits on, and the block the finish square is nearest to. Later levels go
// farther; the 150-second levels are short hops.
struct GridRun {
    glm::ivec2 start;
    glm::ivec2 pickupBlock;
    glm::ivec2 finishBlock;
};

constexpr std::array<GridRun, 10> kLevels{{
    {{1, 1}, {2, 3}, {4, 4}},
    {{0, 0}, {2, 2}, {5, 3}},
    {{3, 1}, {5, 2}, {6, 5}},
    {{6, 0}, {4, 2}, {2, 4}},
    {{1, 4}, {3, 5}, {6, 6}},
    {{2, 2}, {3, 3}, {4, 4}},
    {{5, 5}, {4, 6}, {3, 6}},
    {{7, 1}, {6, 3}, {3, 2}},
    {{0, 6}, {2, 7}, {5, 7}},
    {{0, 0}, {4, 4}, {7, 7}},
}};

constexpr std::array<GridRun, 5> kStory{{
    {{2, 0}, {3, 2}, {5, 5}},
    {{4, 1}, {6, 2}, {3, 6}},
    {{1, 2}, {2, 5}, {6, 4}},
    {{5, 6}, {3, 4}, {1, 1}},
    {{3, 3}, {4, 4}, {6, 6}},
}};

glm::vec3 nearestOpenPlace(const CityLayout& city, glm::vec3 point) {
    glm::vec3 best = point;
    float bestDistance = std::numeric_limits<float>::max();
    for (glm::vec3 place : city.openPlaces) {
        const float d = glm::length(place - point);
        if (d < bestDistance) {
            bestDistance = d;
            best = place;
        }
    }
    return best;
}

RunPlan place(const CityLayout& city, const GridRun& run) {
    const CityConfig& c = city.config;
    const float pitch = city.pitch();
    const auto blockCentre = [&](glm::ivec2 block) {
        return city.intersection(block.x, block.y) + glm::vec3{pitch * 0.5f, 0.0f, pitch * 0.5f};
    };
    RunPlan plan;
    plan.start =
        city.intersection(run.start.x, run.start.y) + glm::vec3{c.streetWidth * 0.25f, 0.5f, 12.0f};
    // On the pavement of the block's west side, half-way along it.
    plan.pickup = city.intersection(run.pickupBlock.x, run.pickupBlock.y) +
                  glm::vec3{c.streetWidth * 0.5f + c.sidewalk * 0.5f, c.kerbHeight, pitch * 0.5f};
    plan.finish = nearestOpenPlace(city, blockCentre(run.finishBlock));
    return plan;
}

template <size_t N>
std::array<RunPlan, N> placeAll(const CityLayout& city, const std::array<GridRun, N>& runs) {
    std::array<RunPlan, N> plans;
    for (size_t i = 0; i < N; ++i) plans[i] = place(city, runs[i]);
    return plans;
}

}  // namespace

std::array<RunPlan, 10> levelPlans(const CityLayout& city) {
    return placeAll(city, kLevels);
}
std::array<RunPlan, 5> storyPlans(const CityLayout& city) {
    return placeAll(city, kStory);
}

}  // namespace content
