// The level scene's world: the city, the cars, every run's poses and markers, the cameras.
#include <cmath>

#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "game/guidance/directional_arrow.h"
#include "game/guidance/pointer.h"
#include "game/guidance/rotate.h"
#include "game/guidance/walker_spawner.h"
#include "game/level/close_camera_look.h"
#include "game/level/confetti_burst.h"
#include "game/level/show_gas_btn.h"
#include "game/level/vehicle_camera.h"
#include "kits/minimap/minimap.h"
#include "kits/orbitcam/orbit_camera.h"
#include "kits/traffic/traffic_car.h"
#include "kits/vehicle/car_chase_camera.h"
#include "kits/vehicle/car_controls.h"
#include "scenes/content/city.h"
#include "scenes/content/level_plan.h"
#include "scenes/content/physics_layers.h"
#include "scenes/level_scene_parts.h"
#include "scenes/player_car.h"
#include "scenes/ui_kit.h"

namespace scenes::level_scene {

using game::GameManager;
namespace colors = ui::colors;

std::string indexed(const std::string& field, size_t index) {
    return field + "[" + std::to_string(index) + "]";
}

engine::GameObject& markWith(engine::GameObject& object, glm::vec3 at, const char* icon,
                             glm::vec4 color, float height) {
    object.transform().setPosition(at);
    auto& mark = object.addComponent<kits::MinimapMarker>();
    mark.icon = icon;
    mark.color = color;
    mark.target = std::string_view{icon} != "star";  // the pick-up and the finish
    auto& beacon = object.createChild("Beacon");
    beacon.transform().setLocalPosition({0, height * 0.5f, 0});
    beacon.transform().setLocalScale({0.5f, height, 0.5f});
    auto& mesh = beacon.addComponent<engine::MeshRenderer>();
    mesh.shape = engine::MeshShape::Cylinder;
    mesh.color = color;
    if (std::string_view{icon} == "person") {
        // Someone waiting: a column of light over the roofs, as the finish has, so the pick-up
        // is seen from blocks away; it goes with the other marks when the passenger boards.
        auto& column = object.createChild("LightColumn");
        column.transform().setLocalPosition({0, 25.0f, 0});
        column.transform().setLocalScale({1.4f, 50.0f, 1.4f});
        auto& light = column.addComponent<engine::MeshRenderer>();
        light.shape = engine::MeshShape::Cylinder;
        light.color = {color.r, color.g, color.b, 1.0f};
    }
    return object;
}

engine::GameObject& marker(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                           const char* icon, glm::vec4 color, float height) {
    return markWith(parent.createChild(name), at, icon, color, height);
}

engine::GameObject& pose(engine::GameObject& parent, const std::string& name, glm::vec3 at) {
    auto& object = parent.createChild(name);
    object.transform().setPosition(at);
    return object;
}

namespace {

engine::GameObject& piece(engine::GameObject& parent, const char* name, glm::vec3 at,
                          glm::vec3 euler, glm::vec3 size, glm::vec4 color) {
    auto& object = parent.createChild(name);
    object.transform().setLocalPosition(at);
    object.transform().setLocalEulerAngles(euler);
    object.transform().setLocalScale(size);
    object.addComponent<engine::MeshRenderer>().color = color;
    return object;
}

}  // namespace

// The guidance arrow that floats above a car: a thick shaft and a broad chevron head, bright
// green with a darker tail so that which end leads reads at a glance.
engine::GameObject& arrowAbove(engine::GameObject& car, const std::string& name) {
    auto& arrow = car.createChild(name);
    // Low over the roof, so that the chase camera looks down on it rather than at its edge.
    arrow.transform().setLocalPosition({0, 2.6f, 0});
    arrow.transform().setLocalScale(glm::vec3{1.3f});
    arrow.addComponent<game::Directional_Arrow>();
    // Two solid chevrons one behind the other, wide and shallow: seen from behind and above a
    // "V" opening towards the camera reads as "that way" at a glance, where a bar does not. The
    // back one is darker, so which end leads is plain from any side.
    const glm::vec4 green{0.15f, 1.0f, 0.35f, 1};
    const glm::vec4 darkGreen{0.05f, 0.55f, 0.18f, 1};
    const struct {
        float z;
        glm::vec4 color;
    } chevrons[] = {{0.45f, green}, {-0.45f, darkGreen}};
    for (const auto& chevron : chevrons) {
        // Each arm is turned 50 degrees off straight ahead; the two meet at the tip.
        piece(arrow, "ChevronLeft", {-0.36f, 0, chevron.z - 0.3f}, {0, 50, 0}, {0.34f, 0.3f, 1.05f},
              chevron.color);
        piece(arrow, "ChevronRight", {0.36f, 0, chevron.z - 0.3f}, {0, -50, 0},
              {0.34f, 0.3f, 1.05f}, chevron.color);
    }
    return arrow;
}

// Over a pick-up point: a spinning diamond that bobs, where a passenger waits.
void bobbingMarker(engine::GameObject& spot, float height, glm::vec4 color) {
    auto& bob = spot.createChild("Pointer");
    auto& pointer = bob.addComponent<game::Pointer>();
    pointer.initPosition = {0, height + 0.6f, 0};
    pointer.finalPosition = {0, height + 1.6f, 0};
    bob.transform().setLocalPosition(pointer.initPosition);
    auto& spin = bob.addComponent<game::rotate>();
    spin.y = 1;
    spin.rotatespeed = 90.0f;
    piece(bob, "Diamond", {0, 0, 0}, {45, 0, 45}, glm::vec3{0.9f}, color);
}

namespace {

// Walkers go round the blocks on their pavements, corner to corner, on the kerb's side: the
// far lots' buildings reach about a metre over the inner side of the pavement.
std::vector<std::vector<glm::vec3>> pavementRounds(const content::CityLayout& city) {
    const auto& config = city.config;
    const float inset = 0.8f;
    std::vector<std::vector<glm::vec3>> rounds;
    for (int bx = 0; bx < config.blocksX; ++bx) {
        for (int bz = 0; bz < config.blocksZ; ++bz) {
            const glm::vec3 corner =
                city.intersection(bx, bz) +
                glm::vec3{config.streetWidth * 0.5f, config.kerbHeight, config.streetWidth * 0.5f};
            const float lo = inset;
            const float hi = config.blockSize - inset;
            rounds.push_back({corner + glm::vec3{lo, 0, lo}, corner + glm::vec3{hi, 0, lo},
                              corner + glm::vec3{hi, 0, hi}, corner + glm::vec3{lo, 0, hi}});
        }
    }
    return rounds;
}

}  // namespace

// The level's cars wait for the level to hand them their controls (GameManager::controlon):
// nobody drives through the first-run help or behind the level-info popup.
void switchOffControls(engine::GameObject& car) {
    car.getComponent<kits::CarControls>()->setEnabled(false);
}

engine::GameObject& camera(engine::Scene& scene, const std::string& name, float depth,
                           bool active) {
    auto& object = scene.createObject(name);
    object.addComponent<engine::Camera>().depth = depth;
    object.setActive(active);
    return object;
}

void buildWorld(engine::Scene& scene, GameManager& gm) {
    const content::CityLayout city = content::generateCity({});
    content::buildCity(scene, city);
    scene.createObject("Traffic").addComponent<kits::TrafficSpawner>().count = 30;
    auto& people = scene.createObject("Walkers").addComponent<game::WalkerSpawner>();
    people.count = 30;
    people.rounds = pavementRounds(city);

    const auto levels = content::levelPlans(city);
    auto& starts = scene.createObject("PlayerPositions");
    auto& levelRoot = scene.createObject("LevelObjects");
    for (size_t i = 0; i < levels.size(); ++i) {
        gm.PlayerPos.push_back(&pose(starts, indexed("PlayerPos", i), levels[i].start));
        auto& objects = levelRoot.createChild(indexed("Levels", i));
        // The first child is where the level sends the car first: the passenger's spot.
        auto& pickup = objects.createChild("PickUp");
        pickup.transform().setPosition(levels[i].pickup);
        buildPickUp(pickup, i);
        markWith(pickup, levels[i].pickup, "person", {1.0f, 0.8f, 0.1f, 1}, 5.0f);
        pickup.setTag("Parking");
        bobbingMarker(pickup, 5.0f, {1.0f, 0.8f, 0.1f, 1});
        auto& finish =
            marker(objects, "Finish", levels[i].finish, "flag", {0.1f, 0.9f, 0.2f, 1}, 7.0f);
        finish.setTag("finishline");
        // It shows with the level's other objects at the set-up; the car's "CAR" tag, given
        // at the pick-up, is what arms it.
        finish.setActive(false);
        buildFinishZone(finish);
        // The first leg runs straight ahead from the start: every other level puts a score
        // sphere in the car's lane, the others a roadworks pit along the kerb further on.
        const float kerbSide = city.config.streetWidth * 0.5f - kWorksWidth * 0.5f;
        const glm::ivec2 startCrossing = game::kLevelTable[i].run.start;
        const glm::vec3 crossing = city.intersection(startCrossing.x, startCrossing.y);
        if (i % 2 == 0) {
            buildScoreSphere(objects, levels[i].start + glm::vec3{0, 0.7f, 8.0f});
        } else {
            buildRoadworks(objects, crossing + glm::vec3{kerbSide, 0, 43.0f});
        }
        objects.setActive(false);  // the level's set-up shows its own
        gm.Levels.push_back(&objects);
        auto& star = marker(levelRoot, indexed("Stars", i), levels[i].pickup + glm::vec3{0, 4, 0},
                            "star", colors::kAccent, 0.8f);
        star.addComponent<game::rotate>().y = 1;
        star.setActive(false);
        gm.Stars.push_back(&star);
    }

    auto& garage = scene.createObject("Cars");
    for (size_t i = 0; i < content::kCars.size(); ++i) {
        auto& car = buildPlayerCar(scene, &garage, indexed("Player", i), content::kCars[i]);
        car.addComponent<game::ShowGasBtn>().gm = &gm;
        switchOffControls(car);
        car.setActive(false);  // level mode shows the garage's choice; story mode none
        gm.Player.push_back(&car);
        gm.DirArrow.push_back(&arrowAbove(car, indexed("DirArrow", i)));
        buildBoarding(car, gm, i, content::kCars[i].paint);
    }
    linkPassengers(gm);

    buildStory(scene, gm, city);

    // Cameras: the chase camera drives the view; the others take over when shown.
    // The chase rig carries the camera that the level takes as its main camera.
    auto& chase = scene.createObject("MainCam");
    auto& follow = chase.addComponent<game::VehicleCamera>();
    // A look point well over the roof and a steep tilt: the car sits in the lower half of the
    // picture with the road ahead above it, the guidance arrow is seen from above, and a camera
    // pulled in by a wall still looks down on the car rather than along its roof.
    follow.height = 2.4f;
    follow.distance = 8.5f;
    follow.Angle = 22.0f;
    follow.lineOfSightMask = engine::layers::mask(content::layers::kBuildings);
    auto& view = chase.createChild("MainCamera");
    view.setTag("MainCamera");
    // A near plane closer than the 0.6 m the camera keeps from any building face, so that no
    // face it stands beside is cut open.
    view.addComponent<engine::Camera>().nearPlane = 0.15f;
    view.addComponent<game::CloseCameraLook>();
    gm.MainCam = &chase;
    auto& preview = camera(scene, "SecCamera", 1.0f, true);
    auto& previewFollow = preview.addComponent<kits::CarChaseCamera>();
    previewFollow.distance = 16.0f;
    previewFollow.height = 9.0f;
    gm.SecCamera = &preview;
    auto& orbit = camera(scene, "cameraNew", 2.0f, false);
    orbit.addComponent<kits::OrbitCamera>();
    gm.cameraNew = &orbit;

    // The win's confetti: paper pieces that the level throws up round the car at the finish,
    // where the finish shot looks; hidden until then and gone again after the burst.
    auto& confetti = scene.createObject("SuccessPArticles");
    const glm::vec4 confettiColors[] = {
        colors::kAccent, colors::kGo, colors::kStop, {0.3f, 0.6f, 1.0f, 1}, {1, 1, 1, 1}};
    for (int k = 0; k < 48; ++k) {
        auto& piece = confetti.createChild("Piece");
        piece.transform().setLocalScale({0.26f, 0.03f, 0.18f});
        auto& mesh = piece.addComponent<engine::MeshRenderer>();
        mesh.color = confettiColors[k % 5];
        piece.setActive(false);
    }
    confetti.addComponent<game::ConfettiBurst>();
    gm.SuccessPArticles = &confetti;
}

}  // namespace scenes::level_scene
