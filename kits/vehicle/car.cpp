#include "kits/vehicle/car.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace kits {
namespace {

// Wheel rays see solid things only: never trigger zones, never the car itself.
class SolidGroundRaycaster : public btVehicleRaycaster {
  public:
    SolidGroundRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : m_world(world), m_chassis(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* chassis)
                : ClosestRayResultCallback(a, b), self(chassis) {
                m_collisionFilterGroup = engine::PhysicsWorld::kGroupDynamic;
                m_collisionFilterMask = engine::PhysicsWorld::kGroupStatic |
                                        engine::PhysicsWorld::kGroupDynamic |
                                        engine::PhysicsWorld::kGroupKinematic;
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (object == self || !object->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } callback(from, to, &m_chassis);
        m_world.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

  private:
    btDynamicsWorld& m_world;
    const btCollisionObject& m_chassis;
};

constexpr int kFrontLeft = 0;
constexpr int kFrontRight = 1;
constexpr int kRearLeft = 2;
constexpr int kRearRight = 3;

}  // namespace

Car* findPlayerCar(const engine::World& world) {
    for (const char* tag : {"Player", "CAR"}) {
        for (engine::GameObject* object : world.findAllWithTag(tag)) {
            if (auto* car = object->getComponent<Car>()) return car;
        }
    }
    return world.findObjectOfType<Car>();
}

Car::Car() = default;
Car::~Car() {
    if (m_vehicle) onDisable();
}

void Car::onEnable() {
    build();
}

void Car::build() {
    auto* physics = world().system<engine::PhysicsWorld>();
    auto* rigidbody = gameObject().getComponent<engine::Rigidbody>();
    btRigidBody* chassis = rigidbody ? rigidbody->nativeBody() : nullptr;
    if (!physics || !chassis) return;

    btDiscreteDynamicsWorld& dynamics = physics->dynamicsWorld();
    m_raycaster = std::make_unique<SolidGroundRaycaster>(dynamics, *chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 30.0f;
    tuning.m_suspensionCompression = 2.4f;
    tuning.m_suspensionDamping = 3.2f;
    tuning.m_frictionSlip = 2.2f;
    tuning.m_maxSuspensionTravelCm = 30.0f;
    tuning.m_maxSuspensionForce = 20000.0f;
    m_vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, m_raycaster.get());
    m_vehicle->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z

    const glm::vec3 com = rigidbody->centerOfMass;
    const btVector3 down{0, -1, 0};
    const btVector3 axle{-1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const float side = (i == kFrontLeft || i == kRearLeft) ? -trackHalfWidth : trackHalfWidth;
        const float along = i < 2 ? axleOffset : -axleOffset;
        const btVector3 connection{side - com.x, wheelHeight - com.y, along - com.z};
        btWheelInfo& wheel =
            m_vehicle->addWheel(connection, down, axle, suspensionRest, wheelRadius, tuning, i < 2);
        // A low roll influence keeps the car on its wheels over curbs and in light hits.
        wheel.m_rollInfluence = 0.08f;
    }
    chassis->setActivationState(DISABLE_DEACTIVATION);
    dynamics.addAction(m_vehicle.get());
}

void Car::onDisable() {
    if (!m_vehicle) return;
    if (auto* physics = world().system<engine::PhysicsWorld>()) {
        physics->dynamicsWorld().removeAction(m_vehicle.get());
    }
    m_vehicle.reset();
    m_raycaster.reset();
}

float Car::speed() const {
    return m_vehicle ? m_vehicle->getCurrentSpeedKmHour() / 3.6f : 0.0f;
}

int Car::wheelsOnGround() const {
    if (!m_vehicle) return 0;
    int touching = 0;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        touching += m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    }
    return touching;
}

void Car::update() {
    if (!m_vehicle) {
        build();  // the body appears once its Rigidbody is enabled
        if (!m_vehicle) return;
    }
    const float dt = world().time().deltaTime();
    applyControls(dt);
    keepUpright(dt);
}

void Car::applyControls(float dt) {
    const float throttle = std::clamp(input.throttle, -1.0f, 1.0f);
    const float steer = std::clamp(input.steer, -1.0f, 1.0f);
    const float brake = std::clamp(input.brake, 0.0f, 1.0f);
    const float v = speed();

    // Steering narrows with speed and turns at a limited rate, as a hand on a wheel does.
    const float narrowing = 1.0f - 0.66f * std::clamp(std::abs(v) / topSpeed, 0.0f, 1.0f);
    const float wanted = steer * maxSteerDegrees * narrowing;
    const float rate = 120.0f * dt;
    m_steer += std::clamp(wanted - m_steer, -rate, rate);
    // A positive angle about +Y turns the wheels from +Z towards +X: to the right.
    m_vehicle->setSteeringValue(glm::radians(m_steer), kFrontLeft);
    m_vehicle->setSteeringValue(glm::radians(m_steer), kFrontRight);

    float force = 0.0f;
    float braking = brake * brakeForce;
    if (throttle > 0.01f) {
        if (v < -0.5f) {
            braking = std::max(braking, brakeForce);  // rolling backwards: brake first
        } else if (v < topSpeed) {
            force = throttle * engineForce;
        }
    } else if (throttle < -0.01f) {
        if (v > 0.5f) {
            braking = std::max(braking, -throttle * brakeForce);
        } else if (v > -reverseTopSpeed) {
            force = throttle * engineForce * 0.6f;
        }
    } else if (std::abs(v) < 0.6f) {
        braking = std::max(braking, brakeForce * 0.5f);  // parked: no creep on slopes or bumps
    } else {
        braking = std::max(braking, brakeForce * 0.03f);  // engine braking
    }
    for (int wheel : {kRearLeft, kRearRight}) m_vehicle->applyEngineForce(force, wheel);
    for (int wheel : {kFrontLeft, kFrontRight}) m_vehicle->applyEngineForce(0.0f, wheel);
    for (int wheel = 0; wheel < 4; ++wheel) {
        const bool rear = wheel >= kRearLeft;
        m_vehicle->setBrake(input.handbrake && rear ? brakeForce * 2.0f : braking, wheel);
        m_vehicle->getWheelInfo(wheel).m_frictionSlip = input.handbrake && rear ? 1.2f : 2.2f;
    }
}

void Car::keepUpright(float dt) {
    // A car on its side or roof, nearly stopped, is set back on its wheels.
    auto* rigidbody = gameObject().getComponent<engine::Rigidbody>();
    btRigidBody* chassis = rigidbody ? rigidbody->nativeBody() : nullptr;
    if (!chassis || dt <= 0.0f) return;
    const glm::vec3 up = transform().up();
    if (up.y > 0.3f || std::abs(speed()) > 2.0f) return;
    const glm::vec3 axis = glm::cross(up, glm::vec3{0, 1, 0});
    const float strength = 6.0f * chassis->getMass();
    chassis->applyTorqueImpulse(btVector3{axis.x, axis.y, axis.z} * strength * dt);
}

}  // namespace kits
