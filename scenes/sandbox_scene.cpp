/*
 * Builds a free-driving scene: a generated city with traffic, a player car, a goal, a chase
 * camera, a minimap and a speed display. The city layout comes first, because the start, the goal
 * and the minimap's bounds are taken from it. The car comes next, because both cameras' components
 * and the display point to it or to a component of it. Once the scene runs, SpeedReadout is the
 * part of this code that keeps working, rewriting its label on each update.
 */
#include "scenes/sandbox_scene.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kits/minimap/minimap.h"
#include "kits/traffic/traffic_car.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/car_chase_camera.h"
#include "scenes/player_car.h"

namespace scenes {
namespace {

// Shows the car's speed on the sandbox's small heads-up display.
class SpeedReadout : public engine::Component {
  public:
    // Neither pointer is owned. buildHud sets both after adding the component, and update does
    // nothing while either is null.
    kits::Car* car = nullptr;
    engine::Text* label = nullptr;

  protected:
    void update() override {
        if (!car || !label) return;
        // Metres per second to km/h, without the sign so that reversing also reads as a positive
        // speed, and rounded to the nearest: -5.2 becomes 18.72 and shows as 19.
        const int kmh = static_cast<int>(std::lround(std::abs(car->speed()) * 3.6f));
        label->text = "<color=#FFD24A>" + std::to_string(kmh) + "</color> km/h";
    }
};

// The car must carry a kits::Car, as those from buildPlayerCar do; otherwise the readout's pointer
// is null and the label is never written.
void buildHud(engine::Scene& scene, engine::GameObject& car) {
    auto& hud = scene.createObject("HudCanvas");
    hud.addComponent<engine::Canvas>();
    auto& panel = hud.createChild("SpeedPanel");
    auto& rect = panel.addComponent<engine::RectTransform>();
    // y grows downwards here, so 1 is the bottom edge and the offset of -24 lifts the panel off
    // it. The title uses 0 and +20 to hang from the top.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};  // bottom left
    rect.anchoredPosition = {24, -24};
    rect.sizeDelta = {220, 70};
    auto& backing = panel.addComponent<engine::Image>();
    backing.sprite = "panel";
    backing.color = {0.05f, 0.07f, 0.1f, 0.7f};
    backing.raycastTarget = false;
    auto& labelObject = panel.createChild("Speed");
    labelObject.addComponent<engine::RectTransform>().stretch(8);
    auto& label = labelObject.addComponent<engine::Text>();
    label.fontSize = 34;
    label.bold = true;
    auto& readout = hud.addComponent<SpeedReadout>();
    readout.car = car.getComponent<kits::Car>();
    readout.label = &label;

    auto& title = hud.createChild("Title");
    auto& titleRect = title.addComponent<engine::RectTransform>();
    titleRect.anchorMin = titleRect.anchorMax = titleRect.pivot = {0.0f, 0.0f};
    titleRect.anchoredPosition = {24, 20};
    titleRect.sizeDelta = {500, 40};
    auto& titleText = title.addComponent<engine::Text>();
    titleText.text = "Curbside — sandbox city";
    titleText.fontSize = 26;
    titleText.alignment = engine::TextAlignment::MiddleLeft;
}

}  // namespace

SandboxPlan sandboxPlan(const content::CityLayout& city) {
    // From the right lane just past the first crossing to the open square farthest from it.
    SandboxPlan plan;
    // A quarter of the street's width to the side is the middle of one half of the road: 3 for a
    // street 12 wide.
    plan.start = city.intersection(0, 0) + glm::vec3{city.config.streetWidth * 0.25f, 0.5f, 12.0f};
    // Below any real distance, so the first place is accepted even at distance 0, and a value
    // still negative after the loop means that there were no places. On a tie the earlier place
    // stays.
    float farthest = -1.0f;
    for (glm::vec3 place : city.openPlaces) {
        const float d = glm::length(place - plan.start);
        if (d > farthest) {
            farthest = d;
            plan.goal = place;
        }
    }
    // Without open places the goal is the crossing at the opposite corner of the grid from the
    // start's (0, 0).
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
    // Half of the pole's height of 6, so that it stands on the goal's position instead of being
    // sunk halfway into it.
    flag.transform().setLocalPosition({0, 3, 0});
    flag.transform().setLocalScale({0.3f, 6.0f, 0.3f});
    flag.addComponent<engine::MeshRenderer>().color = {0.1f, 0.9f, 0.2f, 1.0f};

    auto& camera = scene.createObject("MainCamera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    camera.addComponent<kits::CarChaseCamera>().target = &car;

    auto& minimap = scene.createObject("Minimap");
    auto& map = minimap.addComponent<kits::Minimap>();
    map.follow = &car;
    // The same 120 as the orthographicSize of the camera below: the map and the view that draws it
    // should cover the same stretch of city, so change both together.
    map.radius = 120.0f;
    auto& view = minimap.addComponent<engine::Camera>();
    view.orthographic = true;
    view.orthographicSize = 120.0f;
    view.depth = 1.0f;
    // Fractions of the screen: 0.78 + 0.2 ends at 0.98, which leaves the same 0.02 margin as on
    // the other axis.
    view.viewport = {0.78f, 0.02f, 0.2f, 0.3f};
    view.clearColor = {0.25f, 0.32f, 0.25f, 1.0f};
    view.farPlane = 400.0f;
    view.reachableArea = {city.extentMin(), city.extentMax()};

    scene.createObject("Traffic").addComponent<kits::TrafficSpawner>().count = 30;
    buildHud(scene, car);

    auto& music = scene.createObject("Music").addComponent<engine::AudioSource>();
    music.clip = engine::makeClip("level_music", 24.0f);
    music.loop = true;
    music.playOnAwake = true;
    music.setVolume(0.35f);
}

}  // namespace scenes
