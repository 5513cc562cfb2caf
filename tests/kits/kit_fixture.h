#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kits/roads/road_layers.h"
#include "kits/vehicle/car.h"
#include "tests/support/engine_fixture.h"

namespace testing_support {

/// A flat ground and a car on it, for the driving kits.
class CarFixture : public EngineFixture {
  public:
    /// The ground's layer, one that none of the kits' rays look for.
    static constexpr int kGroundLayer = 7;
    void buildGround(engine::Scene& scene) {
        auto& ground = scene.createObject("Ground");
        ground.setLayer(kGroundLayer);
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().size = {1000, 1, 1000};
    }
    kits::Car& buildCar(engine::Scene& scene, glm::vec3 at) {
        auto& object = scene.createObject("Player");
        // Built inactive, so that a car added to a running scene wakes with its chassis as set
        // here rather than the collider's default size.
        object.setActive(false);
        object.setTag("Player");
        object.setLayer(kits::road_layers::kVehicles);
        object.transform().setPosition(at);
        auto& chassis = object.addComponent<engine::BoxCollider>();
        chassis.size = {1.8f, 0.8f, 4.2f};
        chassis.center = {0, 0.8f, 0};
        auto& body = object.addComponent<engine::Rigidbody>();
        body.mass = 1200.0f;
        body.centerOfMass = {0, 0.45f, 0.1f};
        body.neverSleep = true;
        auto& car = object.addComponent<kits::Car>();
        object.setActive(true);
        return car;
    }
    void drive(kits::Car& car, float throttle, float steer, float seconds) {
        car.input = {throttle, steer, 0.0f, false};
        frames(static_cast<int>(seconds * 60.0f));
    }
    /// Full throttle straight ahead until the car reaches `speed` (m/s); false if it never does
    /// within a minute.
    bool reach(kits::Car& car, float speed) {
        car.input = {1.0f, 0.0f, 0.0f, false};
        for (int i = 0; i < 60 * 60 && car.speed() < speed; ++i) frames(1);
        return car.speed() >= speed;
    }
    /// Sets the car down at rest at `at`, turned by `rotation`, with nothing held, and lets it
    /// settle for a second.
    void placeCar(kits::Car& car, glm::vec3 at, glm::quat rotation = glm::quat{1, 0, 0, 0}) {
        car.input = {};
        car.gameObject().getComponent<engine::Rigidbody>()->teleport(at, rotation);
        frames(60);
    }
    static constexpr float kFiftyKmh = 50.0f / 3.6f;
};

}  // namespace testing_support
