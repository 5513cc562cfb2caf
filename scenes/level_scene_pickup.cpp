// The level scene's passengers: who waits at each level's pick-up, how they reach a car, and
// what each garage car has for boarding (door, door trigger, seated passengers, camera).
#include <algorithm>
#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/primitive.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "game/guidance/move_to.h"
#include "game/guidance/person_body.h"
#include "game/level/boarding_shot.h"
#include "game/level/box_detect.h"
#include "game/level/door_swing.h"
#include "game/level/inner_car.h"
#include "game/level/passngr_move.h"
#include "scenes/content/physics_layers.h"
#include "scenes/level_scene_parts.h"

namespace scenes::level_scene {

namespace {

// The five fares; a level's waiting passenger wears the look of the one seated for it.
const std::array<game::PersonLook, 5> kFares{{
    {{0.85f, 0.2f, 0.2f, 1}, {0.15f, 0.18f, 0.3f, 1}, {0.96f, 0.8f, 0.66f, 1}, 1.0f, false},
    {{0.55f, 0.3f, 0.65f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.85f, 0.64f, 0.47f, 1}, 0.95f, true},
    {{0.2f, 0.6f, 0.35f, 1}, {0.45f, 0.35f, 0.25f, 1}, {0.6f, 0.42f, 0.3f, 1}, 1.05f, false},
    {{0.95f, 0.6f, 0.2f, 1}, {0.25f, 0.25f, 0.25f, 1}, {0.38f, 0.26f, 0.18f, 1}, 0.92f, true},
    {{0.2f, 0.4f, 0.85f, 1}, {0.15f, 0.18f, 0.3f, 1}, {0.96f, 0.8f, 0.66f, 1}, 1.08f, false},
}};

// Where a passenger walks to beside a car, on its left, by the rear door.
constexpr glm::vec3 kDoorSide{-1.6f, 0.0f, -0.3f};

}  // namespace

void buildPickUp(engine::GameObject& pickup, size_t level) {
    const int fare = std::max(0, game::InnerCar::seatedFor(static_cast<int>(level)));
    buildPickUp(pickup, kFares[static_cast<size_t>(fare)]);
}

void buildPickUp(engine::GameObject& pickup, const game::PersonLook& look) {
    // The zone's first child is its passenger, before the marker's own pieces.
    auto& passenger = pickup.createChild("Passenger");
    auto& gait = passenger.addComponent<game::Gait>();
    gait.limbs = game::buildPerson(passenger, look);
    auto& agent = passenger.addComponent<engine::NavAgent>();
    agent.speed = 2.4f;  // hurrying to a waiting cab
    agent.stoppingDistance = 0.3f;
    passenger.addComponent<game::MoveTo>().setEnabled(false);  // walks once the car is held
    passenger.addComponent<engine::Animator>().setBool("run", false);
    auto& body = passenger.addComponent<engine::CapsuleCollider>();
    body.radius = 0.3f;
    body.height = 1.8f;
    body.center = {0.0f, 0.9f, 0.0f};
    body.setEnabled(false);
    passenger.addComponent<game::passngrMove>();

    // Wide enough that a car stopping in the street beside the pavement is inside it.
    auto& zone = pickup.addComponent<engine::BoxCollider>();
    zone.size = {20.0f, 6.0f, 20.0f};
    zone.center = {0.0f, 3.0f, 0.0f};
    zone.setTrigger(true);
    pickup.addComponent<game::BoxDetect>();
}

void buildDoorReach(engine::GameObject& car) {
    car.createChild("DoorTarget").transform().setLocalPosition(kDoorSide);
    auto& door = car.createChild("DoorTrigger");
    door.setTag("startFalse");
    door.transform().setLocalPosition({-1.3f, 0.9f, -0.3f});
    auto& reach = door.addComponent<engine::BoxCollider>();
    reach.size = {1.4f, 1.6f, 1.6f};
    reach.setTrigger(true);
}

void buildBoarding(engine::GameObject& car, game::GameManager& gm, size_t index, glm::vec4 paint) {
    buildDoorReach(car);

    // Cars 0 and 1 have a rear door that swings open for the passenger.
    if (index <= 1) {
        auto& hinge = car.createChild("DoorHinge");
        hinge.transform().setLocalPosition({-0.92f, 0.5f, 0.25f});
        engine::addPrimitive(hinge, "Door", engine::MeshShape::Box, {-0.02f, 0.35f, -0.5f},
                             {0.06f, 0.62f, 1.0f}, paint * glm::vec4{0.8f, 0.8f, 0.8f, 1});
        auto& animator = hinge.addComponent<engine::Animator>();
        animator.setBool("DoorOpen", false);
        hinge.addComponent<game::DoorSwing>().hinge = &hinge;
        gm.dooropen.push_back(&animator);
    } else {
        gm.dooropen.emplace_back();
    }

    auto& seats = car.addComponent<game::InnerCar>();
    for (size_t k = 0; k < kFares.size(); ++k) {
        auto& seated = car.createChild("Seated" + std::to_string(k));
        game::buildPerson(seated, kFares[k]);
        // On the back seat, sunk so that the body and head show through the windows.
        seated.transform().setLocalPosition({-0.4f, -0.35f, -0.7f});
        seated.transform().setLocalScale(glm::vec3{kFares[k].height * 0.8f});
        seated.setActive(false);
        seats.Inplayer[k] = &seated;
    }

    // The boarding camera looks at the door from above and behind on the door's side, where
    // the passenger comes round the back of the cab from the pavement; a wall there, and it
    // films from the other side or from high behind.
    auto& view = car.createChild(indexed("AnimCamera", index));
    auto& shot = view.addComponent<game::BoardingShot>();
    shot.lookAt = {-1.0f, 0.9f, -0.3f};
    shot.poses = {
        {-5.5f, 4.5f, -5.5f}, {5.5f, 4.5f, -5.5f}, {0.0f, 7.0f, -7.5f}, {0.0f, 9.0f, 0.0f}};
    shot.blockers = engine::layers::mask(content::layers::kBuildings);
    view.transform().setLocalPosition(shot.poses.front());
    view.transform().lookAt(car.transform().position() + shot.lookAt);
    view.addComponent<engine::Camera>().depth = 3.0f;
    view.setActive(false);
    gm.AnimCamera.push_back(&view);
}

void linkPassengers(game::GameManager& gm) {
    for (const auto& objects : gm.Levels) {
        engine::GameObject* pickup = objects ? objects->child(0) : nullptr;
        engine::GameObject* passenger = pickup ? pickup->child(0) : nullptr;
        auto* walk = passenger ? passenger->getComponent<game::MoveTo>() : nullptr;
        if (!walk) continue;
        for (const auto& car : gm.Player)
            walk->goal.push_back(car ? car->findChild("DoorTarget") : nullptr);
    }
}

}  // namespace scenes::level_scene
