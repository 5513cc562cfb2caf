/*
 * Places the runs of the level tables in a generated city. placeAll hands each table entry's run
 * to place, which turns its grid coordinates into world points through city.intersection and
 * settles the finish with nearestOpenPlace. Nothing is kept between calls, and each plan has the
 * same index as its table entry.
 */
#include "scenes/content/level_plan.h"

#include <limits>

namespace content {
namespace {

// With no open places the point itself comes back, so the finish falls on its block's centre. On a
// tie the earlier place wins.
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

// With the default config (pitch 60), start lies 3.5 along x and 12 along z from its crossing, and
// pickup 8.5 and 30.
RunPlan place(const CityLayout& city, const game::GridRun& run) {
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

template <class Entry, size_t N>
std::array<RunPlan, N> placeAll(const CityLayout& city, const std::array<Entry, N>& entries) {
    std::array<RunPlan, N> plans;
    for (size_t i = 0; i < N; ++i) plans[i] = place(city, entries[i].run);
    return plans;
}

}  // namespace

LevelPlans levelPlans(const CityLayout& city) {
    return placeAll(city, game::kLevelTable);
}
StoryPlans storyPlans(const CityLayout& city) {
    return placeAll(city, game::kStoryTable);
}

}  // namespace content
