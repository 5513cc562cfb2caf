#pragma once

#include <array>
#include <glm/glm.hpp>

#include "scenes/content/city.h"

namespace content {

/// Where one run of the level scene happens: the car's start (in the right-hand lane, facing
/// along +z), the pick-up point on the pavement and the finish in an open square.
struct RunPlan {
    glm::vec3 start{0.0f};
    glm::vec3 pickup{0.0f};
    glm::vec3 finish{0.0f};
};

/// The ten level-mode runs, by level index, laid out on `city`.
std::array<RunPlan, 10> levelPlans(const CityLayout& city);
/// The five story runs, by story level.
std::array<RunPlan, 5> storyPlans(const CityLayout& city);

}  // namespace content
