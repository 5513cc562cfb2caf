#pragma once

#include <array>
#include <glm/glm.hpp>

#include "game/level/level_table.h"
#include "scenes/content/city.h"

namespace content {

/// Where one run of the level scene happens: the car's start (in the right-hand lane, facing
/// along +z), the pick-up point on the pavement and the finish in an open square.
struct RunPlan {
    glm::vec3 start{0.0f};
    glm::vec3 pickup{0.0f};
    glm::vec3 finish{0.0f};
};

using LevelPlans = std::array<RunPlan, game::kLevelTable.size()>;
using StoryPlans = std::array<RunPlan, game::kStoryTable.size()>;

/// The level-mode runs of the level table, by level index, laid out on `city`.
LevelPlans levelPlans(const CityLayout& city);
/// The story runs, by story level.
StoryPlans storyPlans(const CityLayout& city);

}  // namespace content
