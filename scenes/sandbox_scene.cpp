#include "scenes/sandbox_scene.h"

#include "engine/physics/layers.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "kits/minimap/minimap.h"
#include "kits/traffic/traffic_car.h"
#include "kits/vehicle/car_chase_camera.h"
#include "scenes/player_car.h"

namespace scenes {

SandboxPlan sandboxPlan(const content::CityLayout& city) {
    // From the right lane just past the first crossing to the open square farthest from it.
    SandboxPlan plan;
    plan.start = city.intersection(0, 0) + glm::vec3{city.config.streetWidth * 0.25f, 0.5f, 12.0f};
    float farthest = -1.0f;
    for (glm::vec3 place : city.openPlaces) {
        const float d = glm::length(place - plan.start);
        if (d > farthest) {
            farthest = d;
            plan.goal = place;
        }
    }
    if (farthest < 0.0f) {
        plan.goal = city.intersection(city.config.blocksX, city.config.blocksZ);
    }
    return plan;
}

void buildSandbox(engine::Scene& scene) {
    const content::CityLayout city = content::generateCity({});
    content::buildCity(scene, city);
    const SandboxPlan plan = sandboxPlan(city);

    auto& car = buildPlayerCar(scene, nullptr, "Player", {0.95f, 0.75f, 0.1f, 1.0f});
    car.transform().setPosition(plan.start);

    auto& goal = scene.createObject("Goal");
    goal.setTag("finishline");
    goal.transform().setPosition(plan.goal);
    goal.addComponent<kits::MinimapMarker>().icon = "flag";
    auto& flag = goal.createChild("Flag");
    flag.transform().setLocalPosition({0, 3, 0});
    flag.transform().setLocalScale({0.3f, 6.0f, 0.3f});
    flag.addComponent<engine::MeshRenderer>().color = {0.1f, 0.9f, 0.2f, 1.0f};

    auto& camera = scene.createObject("MainCamera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    camera.addComponent<kits::CarChaseCamera>().target = &car;

    auto& minimap = scene.createObject("Minimap");
    minimap.addComponent<kits::Minimap>().follow = &car;
    auto& view = minimap.addComponent<engine::Camera>();
    view.orthographic = true;
    view.orthographicSize = 120.0f;
    view.depth = 1.0f;
    view.viewport = {0.78f, 0.02f, 0.2f, 0.3f};

    scene.createObject("Traffic").addComponent<kits::TrafficSpawner>().count = 30;
}

}  // namespace scenes
