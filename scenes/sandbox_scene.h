#pragma once

#include "engine/scene/scene.h"
#include "scenes/content/city.h"

namespace scenes {

/// Where the sandbox car starts and the far point its goal marks.
struct SandboxPlan {
    glm::vec3 start{0.0f};
    glm::vec3 goal{0.0f};
};
SandboxPlan sandboxPlan(const content::CityLayout& city);

/// "Sandbox": the city, the player's car (tagged "Player") with its chase camera, 30 traffic
/// cars, a minimap, and a goal tagged "finishline" on the far side of the city.
void buildSandbox(engine::Scene& scene);

}  // namespace scenes
