#include "kits/vehicle/car.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/fixed_step.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "kits/roads/road_network.h"
#include "kits/vehicle/nearby_rays.h"

namespace kits {
namespace {

// Wheel rays see solid things only: never trigger zones, never the car itself.
class SolidGroundRaycaster : public btVehicleRaycaster {
  public:
    /// `ground`: for rays down onto the ground, which must read its height exactly.
    SolidGroundRaycaster(const NearbyRays& rays, const btCollisionObject& chassis, bool ground)
        : m_rays(rays), m_chassis(chassis), m_ground(ground) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* chassis,
                     bool ground)
                : ClosestRayResultCallback(a, b), self(chassis) {
                // Boxes are met exactly; of Bullet's casts for other shapes, the default one
                // strays by centimetres down onto a large shape, which a tyre feels as a bumpy
                // road, and the other misses a face met sideways, as a kerb's is.
                if (ground) m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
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
        } callback(from, to, &m_chassis, m_ground);
        m_rays.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

  private:
    const NearbyRays& m_rays;
    const btCollisionObject& m_chassis;
    bool m_ground;
};

// The box round a car that its rays of one moment stay in: its body's, out past its wheels
// and as far as it moves in `seconds`.
void boxAround(const btRigidBody& chassis, float seconds, btVector3& min, btVector3& max) {
    constexpr float kPastWheels = 2.0f;
    const btBroadphaseProxy* proxy = chassis.getBroadphaseHandle();
    if (proxy) {
        min = proxy->m_aabbMin;
        max = proxy->m_aabbMax;
    } else {
        chassis.getCollisionShape()->getAabb(chassis.getWorldTransform(), min, max);
    }
    const btScalar reach = kPastWheels + chassis.getLinearVelocity().length() * seconds;
    min -= btVector3{reach, reach, reach};
    max += btVector3{reach, reach, reach};
}

// Casts its four wheel rays among the objects near it, gathered once a step.
class NearbyVehicle : public btRaycastVehicle {
  public:
    NearbyVehicle(const btVehicleTuning& tuning, btRigidBody* chassis,
                  btVehicleRaycaster* raycaster, NearbyRays& rays)
        : btRaycastVehicle(tuning, chassis, raycaster), m_rays(rays) {}
    void updateAction(btCollisionWorld* world, btScalar step) override {
        btVector3 min, max;
        boxAround(*getRigidBody(), step, min, max);
        const NearbyRays::Scope nearby(m_rays, min, max);
        btRaycastVehicle::updateAction(world, step);
    }

  private:
    NearbyRays& m_rays;
};

constexpr int kFrontLeft = 0;
constexpr int kFrontRight = 1;
constexpr int kRearLeft = 2;
[[maybe_unused]] constexpr int kRearRight = 3;  // the rear wheels are those from kRearLeft on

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
    m_nearbyRays = std::make_unique<NearbyRays>(dynamics);
    m_raycaster = std::make_unique<SolidGroundRaycaster>(*m_nearbyRays, *chassis, false);
    m_faceRays = std::make_unique<SolidGroundRaycaster>(*m_nearbyRays, *chassis, false);
    m_groundRays = std::make_unique<SolidGroundRaycaster>(*m_nearbyRays, *chassis, true);
    // Springs of about 1.5 Hz under the body's mass; the dampers settle a bump in one swing
    // (rebound firmer than compression, as on a road car) rather than letting the car bounce.
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 24.0f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 4.8f;
    tuning.m_frictionSlip = grip;
    tuning.m_maxSuspensionTravelCm = 25.0f;
    tuning.m_maxSuspensionForce = 20000.0f;
    m_vehicle = std::make_unique<NearbyVehicle>(tuning, chassis, m_raycaster.get(), *m_nearbyRays);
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
        wheel.m_rollInfluence = rollInfluence;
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
    m_faceRays.reset();
    m_groundRays.reset();
    m_nearbyRays.reset();
}

float Car::speed() const {
    // Along the car's own forward axis: Bullet's figure counts every direction, so a car that
    // drops onto its springs or slides sideways would read as driving.
    if (!m_vehicle) return 0.0f;
    const btRigidBody* chassis = m_vehicle->getRigidBody();
    const btVector3 forward = chassis->getWorldTransform().getBasis().getColumn(2);
    return chassis->getLinearVelocity().dot(forward);
}

int Car::wheelsOnGround() const {
    if (!m_vehicle) return 0;
    int touching = 0;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        touching += m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    }
    return touching;
}

float Car::steerNarrowing(float v) const {
    return 1.0f - 0.66f * std::clamp(std::abs(v) / topSpeed, 0.0f, 1.0f);
}

float Car::steerForTurnRate(float degreesPerSecond) const {
    // A wheel turned by a on a wheelbase L turns the car at v · tan(a) / L.
    const float v = std::abs(speed());
    const float lock = maxSteerDegrees * steerNarrowing(v);
    if (v < 0.1f || lock <= 0.0f) return 1.0f;
    const float wheelbase = 2.0f * axleOffset;
    const float angle =
        glm::degrees(std::atan(glm::radians(std::abs(degreesPerSecond)) * wheelbase / v));
    return std::min(1.0f, angle / lock);
}

bool Car::isUpright() const {
    return transform().up().y > 0.5f;
}

void Car::update() {
    if (!m_vehicle) {
        build();  // the body appears once its Rigidbody is enabled
        if (!m_vehicle) return;
    }
    const float dt = world().time().deltaTime();
    applyControls(dt);
    meetKerbs(dt);
    slideNoseOffWall();
    rightWhenOverturned(dt);
}

bool Car::noseAgainstSomething() const {
    const btRigidBody* chassis = m_vehicle->getRigidBody();
    const btTransform& frame = chassis->getWorldTransform();
    const btVector3 forward = frame.getBasis().getColumn(2);
    const btCollisionDispatcher* dispatcher = static_cast<const btCollisionDispatcher*>(
        world().system<engine::PhysicsWorld>()->dynamicsWorld().getDispatcher());
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* m =
            const_cast<btCollisionDispatcher*>(dispatcher)->getManifoldByIndexInternal(i);
        const bool first = m->getBody0() == chassis;
        if (!first && m->getBody1() != chassis) continue;
        const btCollisionObject* other = first ? m->getBody1() : m->getBody0();
        if (!other->hasContactResponse()) continue;
        for (int c = 0; c < m->getNumContacts(); ++c) {
            const btManifoldPoint& point = m->getContactPoint(c);
            if (point.getDistance() > 0.05f) continue;
            // Bullet's normal points from the second body to the first: towards the car when
            // the car is the first.
            const btVector3 normal = first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            const btVector3 local =
                frame.invXform(first ? point.getPositionWorldOnA() : point.getPositionWorldOnB());
            if (local.z() > axleOffset && normal.dot(forward) < -0.5f) return true;
        }
    }
    return false;
}

void Car::slideNoseOffWall() {
    // A nose held against a wall or a corner by the car's own pull cannot turn out of it: the
    // front tyres would have to slide sideways. Steering away with the throttle held, the nose
    // slides along what holds it, as a bumper scrapes along a wall, pivoting on the rear axle.
    constexpr float kSlideRate = 0.8f;  // radians per second
    const bool pushing = input.throttle > 0.3f && std::abs(speed()) < 1.0f;
    const bool steering = std::abs(m_steer) > 10.0f;
    m_sliding = pushing && steering && noseAgainstSomething();
    for (const int wheel : {kFrontLeft, kFrontRight}) {
        if (m_sliding) m_vehicle->getWheelInfo(wheel).m_frictionSlip = grip * 0.1f;
    }
    if (!m_sliding) return;
    btRigidBody* chassis = m_vehicle->getRigidBody();
    const btTransform& frame = chassis->getWorldTransform();
    const btVector3 up = frame.getBasis().getColumn(1);
    const btVector3 forward = frame.getBasis().getColumn(2);
    // Turning right (positive steer) is a turn from +Z towards +X: positive about +Y.
    const btVector3 spin = up * (m_steer > 0.0f ? kSlideRate : -kSlideRate);
    const btVector3 rearAxle = frame.getOrigin() - forward * (axleOffset + 0.1f);
    btVector3 angular = chassis->getAngularVelocity();
    angular.setY(spin.y());
    chassis->setAngularVelocity(angular);
    const btVector3 pivot = spin.cross(frame.getOrigin() - rearAxle);
    btVector3 linear = chassis->getLinearVelocity();
    linear.setX(pivot.x());
    linear.setZ(pivot.z());
    chassis->setLinearVelocity(linear);
}

void Car::meetKerbs(float dt) {
    btRigidBody* chassis = m_vehicle->getRigidBody();
    const btVector3 centre = chassis->getCenterOfMassPosition();
    constexpr float kFaceHeight = 0.07f;  // where on a kerb's face the tyre meets it
    constexpr float kLowest = 0.05f, kHighest = 0.3f;
    constexpr float kBounce = 0.2f;
    constexpr float kTyreHalfWidth = 0.14f;
    // How far ahead of the point under the hub the tyre's round reaches at kerb height.
    const float reach =
        std::sqrt(std::max(0.0f, wheelRadius * wheelRadius -
                                     (wheelRadius - kFaceHeight) * (wheelRadius - kFaceHeight)));
    const float turnBack = std::sin(glm::radians(kerbTurnsBackBelow));
    btVector3 nearMin, nearMax;
    boxAround(*chassis, dt, nearMin, nearMax);
    const NearbyRays::Scope nearby(*m_nearbyRays, nearMin, nearMax);
    for (int i = 0; i < m_vehicle->getNumWheels() && i < 4; ++i) {
        const btWheelInfo& wheel = m_vehicle->getWheelInfo(i);
        bool atKerb = false;
        if (wheel.m_raycastInfo.m_isInContact) {
            // The wheel's own ray finds where it stands, give or take a few centimetres; the
            // exact height under it is what a kerb's step is measured from.
            btVector3 ground = wheel.m_raycastInfo.m_contactPointWS;
            btVehicleRaycaster::btVehicleRaycasterResult under;
            if (m_groundRays->castRay(ground + btVector3{0, 0.5f, 0},
                                      ground - btVector3{0, 0.5f, 0}, under))
                ground.setY(under.m_hitPointInWorld.y());
            btVector3 velocity = chassis->getVelocityInLocalPoint(ground - centre);
            velocity.setY(0.0f);
            const float speed = velocity.length();
            btVehicleRaycaster::btVehicleRaycasterResult face;
            if (speed > 0.3f) {
                const btVector3 way = velocity / speed;
                // From the tyre's middle and both its edges, and from a little behind, so that
                // a ray never starts inside a face it is near.
                btVector3 side = chassis->getWorldTransform().getBasis().getColumn(0);
                side.setY(0.0f);
                side = side.length() > 1e-3f ? side.normalized() * kTyreHalfWidth : btVector3{};
                // Ahead of the tyre's middle and of both its edges, and out of both its sides;
                // each from inside the tyre, so that a ray never starts inside a face.
                struct Probe {
                    btVector3 from, to;
                };
                const btVector3 low = ground + btVector3{0, kFaceHeight, 0};
                const float ahead = reach + speed * dt + 0.02f;
                const Probe probes[] = {
                    {low - way * 0.3f, low + way * ahead},
                    {low + side - way * 0.3f, low + side + way * ahead},
                    {low - side - way * 0.3f, low - side + way * ahead},
                    {low, low + side * 1.5f},
                    {low, low - side * 1.5f},
                };
                for (const Probe& probe : probes) {
                    const btVector3& from = probe.from;
                    const btVector3& to = probe.to;
                    if (!m_faceRays->castRay(from, to, face) ||
                        std::abs(face.m_hitNormalInWorld.y()) > 0.3f)
                        continue;
                    // A step, not a wall: the top is near above the road.
                    btVehicleRaycaster::btVehicleRaycasterResult top;
                    const btVector3 over = face.m_hitPointInWorld + way * 0.05f;
                    const float height =
                        m_faceRays->castRay(over + btVector3{0, kHighest + 0.2f, 0},
                                            over + btVector3{0, -0.1f, 0}, top)
                            ? top.m_hitPointInWorld.y() - ground.y()
                            : 0.0f;
                    if (height > kLowest && height < kHighest) {
                        atKerb = true;
                        break;
                    }
                }
            }
            if (atKerb) {
                btVector3 normal = face.m_hitNormalInWorld;
                normal.setY(0.0f);
                normal.normalize();
                const float into = -velocity.dot(normal);
                const btVector3 arm = ground - centre;
                const float share = chassis->computeImpulseDenominator(ground, normal);
                if (into > 0.0f && share > 0.0f) {
                    if (into < turnBack * speed) {
                        // Turned back along the kerb, with a little bounce off it; a front
                        // tyre is steered along it, a little away, as a kerb's face does.
                        chassis->applyImpulse(normal * ((1.0f + kBounce) * into / share), arm);
                        if (i == kFrontLeft || i == kFrontRight) {
                            btVector3 forward =
                                chassis->getWorldTransform().getBasis().getColumn(2);
                            forward.setY(0.0f);
                            btVector3 along = forward - normal * forward.dot(normal);
                            if (along.length() > 1e-3f) {
                                along = (along.normalized() + normal * 0.1f).normalized();
                                const btVector3 right{forward.z(), 0.0f, -forward.x()};
                                m_vehicle->setSteeringValue(
                                    std::atan2(along.dot(right), along.dot(forward)), i);
                            }
                        }
                    } else if (!m_atKerb[i]) {
                        // Climbed: the bump takes some of the speed that carried it up.
                        chassis->applyImpulse(normal * (0.25f * into / share), arm);
                    }
                }
            }
        }
        m_atKerb[i] = atKerb;
    }
}

void Car::applyControls(float dt) {
    const float throttle = std::clamp(input.throttle, -1.0f, 1.0f);
    const float steer = std::clamp(input.steer, -1.0f, 1.0f);
    const float pedal = std::clamp(input.brake, 0.0f, 1.0f);
    const float v = speed();
    btRigidBody* chassis = m_vehicle->getRigidBody();
    const float mass = chassis->getInvMass() > 0.0f ? 1.0f / chassis->getInvMass() : 0.0f;

    // Steering narrows with speed and turns at a limited rate, as a hand on a wheel does.
    const float wanted = steer * maxSteerDegrees * steerNarrowing(v);
    const float rate = 120.0f * dt;
    m_steer += std::clamp(wanted - m_steer, -rate, rate);
    // A positive angle about +Y turns the wheels from +Z towards +X: to the right.
    m_vehicle->setSteeringValue(glm::radians(m_steer), kFrontLeft);
    m_vehicle->setSteeringValue(glm::radians(m_steer), kFrontRight);

    // What the engine pushes with (signed, along the car) and how hard the brakes are held.
    float push = 0.0f;
    float braking = pedal;
    bool engaged = false;
    if (throttle > 0.01f) {
        if (v < -0.5f) {
            braking = 1.0f;  // rolling backwards: brake first
        } else {
            const float pull = std::min(engineForce, enginePower / std::max(v, 0.1f));
            push = throttle * pull * std::clamp((topSpeed - v) / 2.0f, 0.0f, 1.0f);
            engaged = true;
        }
    } else if (throttle < -0.01f) {
        if (v > 0.5f) {
            braking = std::max(braking, -throttle);  // the reverse key brakes a moving car
        } else {
            const float fade = std::clamp((reverseTopSpeed + v) / 1.5f, 0.0f, 1.0f);
            push = throttle * engineForce * 0.6f * fade;
            engaged = true;
        }
    } else if (std::abs(v) < 0.6f) {
        braking = std::max(braking, 0.5f);  // parked: no creep on slopes or bumps
    }

    // Everything that slows a rolling car, always against its motion.
    float resistance = rollingResistance * mass * 9.81f + 0.6f * dragArea * v * v;
    if (!engaged) resistance += engineBraking * std::clamp(std::abs(v) / 3.0f, 0.0f, 1.0f);
    // Bullet brakes a wheel with at most the brake's impulse each step, never beyond a stop,
    // so resistances go in as braking and cannot push the car backwards. Where the engine
    // pushes less than the resistances, the driven wheels brake by the difference.
    float driven = 0.0f;
    if (push != 0.0f) {
        const float net = std::abs(push) - resistance;
        if (net > 0.0f) {
            driven = std::copysign(net, push);
            resistance = 0.0f;
        } else {
            resistance = -net;
        }
    }
    const float step = engine::kFixedStepSeconds;
    const float lockedRear = 0.5f * mass * 9.81f * step;  // more than the tyres can hold
    for (int wheel = 0; wheel < 4; ++wheel) {
        const bool rear = wheel >= kRearLeft;
        const float share = rear ? 0.2f : 0.3f;
        btWheelInfo& info = m_vehicle->getWheelInfo(wheel);
        // A locked rear slides: it holds the car sideways only half as well.
        info.m_frictionSlip = rear && input.handbrake ? grip * 0.5f : grip;
        float impulse = (braking * brakeForce * share + resistance * 0.25f) * step;
        if (rear && input.handbrake) impulse = std::max(impulse, lockedRear);
        // Bullet lets a tyre hold along its roll twice what it holds sideways, but only limits
        // a wheel that pulls sideways at all: braking dead straight on a level road, a lock
        // would stop the car as if the tyre held without end. A brake asks no more than it.
        impulse =
            std::min(impulse, 2.0f * info.m_wheelsSuspensionForce * step * info.m_frictionSlip);
        m_vehicle->applyEngineForce(rear ? driven * 0.5f : 0.0f, wheel);
        m_vehicle->setBrake(impulse, wheel);
    }
}

void Car::rightWhenOverturned(float dt) {
    const btRigidBody* chassis = m_vehicle->getRigidBody();
    const bool still = chassis->getLinearVelocity().length() < 1.0f &&
                       chassis->getAngularVelocity().length() < 1.0f;
    m_overturnedSeconds = !isUpright() && still ? m_overturnedSeconds + dt : 0.0f;
    if (m_overturnedSeconds >= rightingDelay) rightItself();
}

bool Car::resetIfStill() {
    if (!m_vehicle || m_vehicle->getRigidBody()->getLinearVelocity().length() > 2.0f) return false;
    // A car held in place (a passenger boarding) stays where it is held.
    const auto* rigidbody = gameObject().getComponent<engine::Rigidbody>();
    if (rigidbody && rigidbody->constraints() != engine::constraints::kNone) return false;
    setBackInLane();
    return true;
}

float Car::groundUnder(glm::vec3 at, float fallback, float above) const {
    btVehicleRaycaster::btVehicleRaycasterResult hit;
    const btVector3 from{at.x, at.y + above, at.z};
    const btVector3 to{at.x, at.y - 4.0f, at.z};
    if (m_groundRays && m_groundRays->castRay(from, to, hit)) return hit.m_hitPointInWorld.y();
    return fallback;
}

void Car::setDown(glm::vec3 at, float heading) {
    m_overturnedSeconds = 0.0f;
    auto* rigidbody = gameObject().getComponent<engine::Rigidbody>();
    if (!rigidbody) return;
    // The wheels hang just clear of the ground.
    const float hang = suspensionRest + wheelRadius - wheelHeight;
    rigidbody->teleport({at.x, at.y + hang + 0.05f, at.z},
                        glm::angleAxis(heading, glm::vec3{0, 1, 0}));
    m_steer = 0.0f;
}

void Car::rightItself() {
    const glm::vec3 at = transform().position();
    // Keep the heading: the nose's direction on the ground, or the roof's when the nose points
    // straight up or down.
    const glm::vec3 forward = transform().forward();
    const glm::vec3 facing = std::abs(forward.y) < 0.9f ? forward : transform().up();
    setDown({at.x, groundUnder(at, at.y - 1.0f, 1.5f), at.z}, std::atan2(facing.x, facing.z));
}

namespace {

// Whether anything but the car itself and the ground it stands on overlaps the car's body.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    bool touching = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == self) return false;
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < 0.02f) touching = true;
        return 0.0f;
    }
};

}  // namespace

bool Car::fitsAt(glm::vec3 at, float heading) const {
    const auto* rigidbody = gameObject().getComponent<engine::Rigidbody>();
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!m_vehicle || !rigidbody || !physics) return false;
    const btRigidBody* chassis = m_vehicle->getRigidBody();
    const glm::quat turn = glm::angleAxis(heading, glm::vec3{0, 1, 0});
    const float hang = suspensionRest + wheelRadius - wheelHeight;
    const glm::vec3 centre = at + glm::vec3{0, hang + 0.05f, 0} + turn * rigidbody->centerOfMass;
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(chassis->getCollisionShape()));
    probe.setWorldTransform(btTransform{btQuaternion{turn.x, turn.y, turn.z, turn.w},
                                        btVector3{centre.x, centre.y, centre.z}});
    OverlapCallback overlap;
    overlap.self = chassis;
    overlap.m_collisionFilterGroup = engine::PhysicsWorld::kGroupDynamic;
    overlap.m_collisionFilterMask =
        engine::PhysicsWorld::kGroupStatic | engine::PhysicsWorld::kGroupDynamic |
        engine::PhysicsWorld::kGroupKinematic | engine::PhysicsWorld::kGroupTrigger |
        engine::PhysicsWorld::kGroupFixedTrigger;
    physics->dynamicsWorld().contactTest(&probe, overlap);
    return !overlap.touching;
}

void Car::setBackInLane() {
    const RoadNetwork* roads = world().findObjectOfType<RoadNetwork>();
    const glm::vec3 at = transform().position();
    const std::optional<RoadNetwork::LanePlace> lane =
        roads ? roads->nearestLane(at, transform().forward()) : std::nullopt;
    if (!lane) return rightItself();
    const float heading = std::atan2(lane->direction.x, lane->direction.z);
    // The nearest free stretch of the lane, ahead or behind, still on a street.
    constexpr float kStep = 3.0f;
    for (float offset = 0.0f; offset <= kLaneSearch; offset += kStep) {
        for (const float sign : {1.0f, -1.0f}) {
            if (offset == 0.0f && sign < 0.0f) continue;
            glm::vec3 spot = lane->point + lane->direction * (sign * offset);
            if (roads->distanceFromStreets(spot) > roads->laneOffset + 0.5f) continue;
            // From just above the street, so that a car standing there is not taken for it.
            spot.y = groundUnder(spot, lane->point.y, 0.3f);
            if (!fitsAt(spot, heading)) continue;
            setDown(spot, heading);
            return;
        }
    }
    rightItself();
}

}  // namespace kits
