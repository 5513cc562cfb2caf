#include "engine/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/box_grid.h"
#include "engine/physics/collider.h"
#include "engine/physics/exact_rays.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Contact points nearer than this count as touching (Bullet keeps points a little apart too).
constexpr btScalar kTouching = 0.001f;
// partOf uses these to decide whether the user pointer is a Body or a Part, so index and pointer
// must be set as a matching pair.
constexpr int kBodyUser = 1;      // btCollisionObject user index of a rigid body
constexpr int kColliderUser = 2;  // of a trigger or a fixed collider

btVector3 toBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's constructor takes w last, glm's takes it first.
btQuaternion toBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Carries no scale, as a btTransform holds only rotation and position. Scale goes into the shape
// in makeShape and into the centre offset where a part is placed.
btTransform poseOf(const GameObject& object) {
    return btTransform{toBt(object.transform().rotation()), toBt(object.transform().position())};
}

// A box whose upright edges are quarter circles, as the convex hull of its corner arcs. The
// hull's margin lies outside its points, so they stand that far inside the box.
std::unique_ptr<btCollisionShape> roundedBox(glm::vec3 half, float radius) {
    constexpr float kMargin = 0.01f;
    constexpr int kArcSteps = 4;
    auto hull = std::make_unique<btConvexHullShape>();
    hull->setMargin(kMargin);
    const glm::vec3 inner = glm::max(half - glm::vec3{kMargin}, 0.001f);
    const float r = std::clamp(radius, 0.0f, std::min(inner.x, inner.z));
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sz : {-1.0f, 1.0f}) {
            const glm::vec2 centre{sx * (inner.x - r), sz * (inner.z - r)};
            for (int k = 0; k <= kArcSteps; ++k) {
                const float a = glm::half_pi<float>() * static_cast<float>(k) / kArcSteps;
                const glm::vec2 at = centre + glm::vec2{sx * std::cos(a), sz * std::sin(a)} * r;
                for (const float y : {-inner.y, inner.y}) {
                    hull->addPoint(btVector3{at.x, y, at.y}, false);
                }
            }
        }
    }
    hull->recalcLocalAabb();
    return hull;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& shape, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = glm::max(shape.size * s * 0.5f, 0.001f);
            if (shape.cornerRadius > 0.0f) {
                return roundedBox(half, shape.cornerRadius * std::min(s.x, s.z));
            }
            return std::make_unique<btBoxShape>(toBt(half));
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(0.001f, shape.radius * std::max({s.x, s.y, s.z})));
        case ColliderShape::Kind::Capsule: {
            const float radius = std::max(0.001f, shape.radius * std::max(s.x, s.z));
            const float cylinder = std::max(0.0f, shape.height * s.y - 2.0f * radius);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    return nullptr;
}

// Triggers meet fixed colliders too (a car-door trigger reaching a standing passenger), which
// Bullet's default dispatcher skips for pairs of static or kinematic objects.
class TriggerAwareDispatcher : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // The broadphase has already applied the groups and masks; a trigger never meets the
        // body it moves with (makeFree tells it which).
        if (!a->hasContactResponse() || !b->hasContactResponse())
            return a->checkCollideWith(b) && b->checkCollideWith(a);
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Colliders without a body (fixed solids and triggers) keep their bounding boxes: syncBeforeStep
// refreshes the box of one that game code moved, so the step recomputes only the boxes of
// bodies. Bullet would otherwise refresh every building of the city each step, as it does for
// any object it does not know to be asleep, and keep them all among the moving objects of its
// broadphase, which every ray and every moving body then walks past.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (object->getInternalType() == btCollisionObject::CO_RIGID_BODY) {
                updateSingleAabb(object);
            }
        }
    }
};

// Bullet's pools of contact manifolds and collision algorithms start at 4096 each (4.4 MiB). A
// level peaks at 8 manifolds and 16 algorithms with 300 traffic cars (the crowd bench), 3 and 5
// as played; past its pool Bullet allocates, so this size only bounds what is kept for good.
constexpr int kPooledPairs = 256;

btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    struct Body;
    // One collider. It has either its own object or a body, never both, and neither between being
    // added and the next resolveTopology.
    struct Part {
        std::uint64_t id = 0;
        Collider* collider = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // triggers and fixed solids
        Body* body = nullptr;                       // solid part of a body
        // Pose last given to Bullet for a part with its own object; syncBeforeStep compares
        // against it to find moved ones.
        btTransform lastPose = btTransform::getIdentity();
    };
    // One Rigidbody. The compound refers to the shapes owned by its parts, so it must be rebuilt
    // before any of those shapes is freed.
    struct Body {
        std::uint64_t id = 0;
        Rigidbody* rigidbody = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btRigidBody> body;
        // In the same order as the compound's children, which lets partOf turn a child index into
        // a part.
        std::vector<Part*> parts;
        // The object's transform as of the last exchange with Bullet. A difference at the next
        // step means that game code moved it.
        glm::vec3 lastPosition{0.0f};
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool inWorld = false;
    };
    // Holds ids, not pointers, because a handler may remove a collider that a later event names.
    struct Event {
        enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        std::uint64_t a = 0;
        std::uint64_t b = 0;
    };

    btDefaultCollisionConfiguration configuration{poolSizes()};
    TriggerAwareDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    std::unordered_map<std::uint64_t, std::unique_ptr<Part>> parts;
    std::unordered_map<std::uint64_t, std::unique_ptr<Body>> bodies;
    // Starts at 1, as 0 marks a component that is not registered. Ids are not reused, so an old
    // event cannot match a newer collider.
    std::uint64_t nextId = 1;
    // Set when a collider or body comes or goes; resolveTopology does the work once at the next
    // step, however many changes came before.
    bool topologyChanged = false;
    // Time not yet simulated, carried over from frame to frame.
    float accumulator = 0.0f;
    std::int64_t steps = 0;
    // Pairs in contact after the last step, smaller id first.
    std::set<std::pair<std::uint64_t, std::uint64_t>> touching;
    std::vector<Event> events;

    // The Bullet objects in the world with a collider on each layer, for rays that look for a
    // few objects (the cars) among the thousands of the city: testing those few directly beats
    // walking the whole broadphase. Rebuilt after the set of objects or any layer changed.
    struct RayIndex {
        std::array<std::vector<btCollisionObject*>, 32> byLayer;
        // The objects of a mask rays asked for, in the world's order, and where they are; none
        // when too many of them are fixed (the city's, which the broadphase sorts best).
        struct OnMask {
            layers::Mask mask = 0;
            bool few = false;
            std::vector<btCollisionObject*> objects;
            BoxGrid grid;
            std::int64_t gridStep = -1;  // the step whose boxes the grid holds
        };
        std::vector<std::unique_ptr<OnMask>> byMask;
        const World* world = nullptr;
        std::uint64_t layerChanges = 0;
        bool valid = false;
    } rayIndex;
    std::vector<std::uint32_t> rayCandidates;
    // The colliders without a body that game code may move (not the city's fixed geometry).
    std::vector<Part*> movableFree;
    bool movableFreeValid = false;

    // Runs before the members are destroyed. The tables are freed ahead of the dynamics world,
    // which would otherwise still point at deleted objects.
    ~Impl() {
        for (auto& [id, part] : parts) {
            if (part->object) dynamics.removeCollisionObject(part->object.get());
        }
        for (auto& [id, body] : bodies) {
            if (body->inWorld) dynamics.removeRigidBody(body->body.get());
        }
    }

    Part* part(std::uint64_t id) {
        auto found = parts.find(id);
        return found == parts.end() ? nullptr : found->second.get();
    }
    Body* body(std::uint64_t id) {
        auto found = bodies.find(id);
        return found == bodies.end() ? nullptr : found->second.get();
    }

    static int groupOf(const Rigidbody& rb) {
        return rb.isKinematic ? kGroupKinematic : kGroupDynamic;
    }
    static int maskOf(int group) {
        constexpr int kAnyTrigger = kGroupTrigger | kGroupFixedTrigger;
        switch (group) {
            case kGroupDynamic:
            case kGroupTrigger:
                return kGroupDynamic | kGroupStatic | kGroupKinematic | kAnyTrigger;
            case kGroupKinematic:
                return kGroupDynamic | kAnyTrigger;
            case kGroupStatic:
                return kGroupDynamic | kGroupTrigger;
            default:  // kGroupFixedTrigger
                return kGroupDynamic | kGroupKinematic | kGroupTrigger;
        }
    }
    // A trigger on a body meets everything; one on none only what moves, so that the broadphase
    // never pairs it with the city (a pair whose narrow phase would run every step for nothing).
    int triggerGroupOf(const Collider& collider) {
        return ownerBody(collider) ? kGroupTrigger : kGroupFixedTrigger;
    }

    // The body a solid collider belongs to: the nearest enabled Rigidbody at or above it.
    Body* ownerBody(const Collider& collider) {
        for (const GameObject* at = &collider.gameObject(); at; at = at->parent()) {
            if (auto* rb = at->getComponent<Rigidbody>()) {
                // A disabled or not yet registered Rigidbody is passed over and the search goes on
                // upwards, so the collider can belong to a body further up.
                if (rb->isActiveAndEnabled() && rb->m_physicsId != 0) return body(rb->m_physicsId);
            }
        }
        return nullptr;
    }

    // Puts the part's object where its collider is now. The offset turns with the object: at x =
    // 10, turned 90° about Y, with scale 2 and centre (0, 0, 1), the shape sits at x = 12.
    void placeFree(Part& p) {
        const GameObject& object = p.collider->gameObject();
        const glm::vec3 offset = p.collider->center * object.transform().lossyScale();
        btTransform pose = poseOf(object);
        pose.setOrigin(pose * toBt(offset));
        p.lastPose = pose;
        p.object->setWorldTransform(pose);
        p.object->setInterpolationWorldTransform(pose);
    }

    void makeFree(Part& p) {
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.object->setUserIndex(kColliderUser);
        p.object->setUserPointer(&p);
        int group = kGroupStatic;
        if (p.collider->isTrigger()) {
            group = triggerGroupOf(*p.collider);
            p.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            p.object->setActivationState(DISABLE_DEACTIVATION);
            // Its own body always overlaps it (a car's door reach its body): a meeting that
            // tells nothing, whose narrow phase would run every step.
            if (Body* carrier = ownerBody(*p.collider)) {
                p.object->setIgnoreCollisionCheck(carrier->body.get(), true);
            }
        } else {
            p.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        placeFree(p);
        dynamics.addCollisionObject(p.object.get(), group, maskOf(group));
        rayIndex.valid = false;
        movableFreeValid = false;
    }

    // Takes a part out of whatever holds it, leaving it with neither object nor body. Bullet has
    // to let go of the object before it is freed, and the part leaves its owner's list before the
    // rebuild so that the new compound omits its shape.
    void detach(Part& p) {
        rayIndex.valid = false;
        movableFreeValid = false;
        if (p.object) {
            dynamics.removeCollisionObject(p.object.get());
            p.object.reset();
        }
        if (p.body) {
            Body* owner = p.body;
            std::erase(owner->parts, &p);
            p.body = nullptr;
            rebuild(*owner);
        }
    }

    // Gives a body a compound of its current parts, keeping the same Bullet body (the vehicle
    // kit holds on to it).
    void rebuild(Body& b) {
        rayIndex.valid = false;
        movableFreeValid = false;
        Rigidbody& rb = *b.rigidbody;
        // Out of the world while its shape and mass change; adding it again gives it a new box and
        // the group for its current kind.
        if (b.inWorld) dynamics.removeRigidBody(b.body.get());
        b.inWorld = false;
        auto compound = std::make_unique<btCompoundShape>();
        const GameObject& bodyObject = rb.gameObject();
        btTransform bodyFrame = poseOf(bodyObject);
        // Bullet puts a body's origin at its centre of mass. With the body at (10, 0, 0), centre
        // of mass (0, −0.5, 0) and a collider at (10, 1, 0), the child ends up at (0, 1.5, 0).
        bodyFrame.setOrigin(bodyFrame * toBt(rb.centerOfMass));
        const btTransform toBody = bodyFrame.inverse();
        for (Part* p : b.parts) {
            const GameObject& object = p->collider->gameObject();
            btTransform pose = poseOf(object);
            pose.setOrigin(pose * toBt(p->collider->center * object.transform().lossyScale()));
            compound->addChildShape(toBody * pose, p->shape.get());
        }
        // The body must point at the new compound before the assignment below frees the old one.
        b.body->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        // Needs the new compound in place, since the inertia is calculated from it.
        applySettings(b);
        if (b.parts.empty()) return;  // nothing to collide with: stays out of the world
        const int group = groupOf(rb);
        dynamics.addRigidBody(b.body.get(), group, maskOf(group));
        b.inWorld = true;
    }

    void applySettings(Body& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        if (rb.isKinematic) {
            body.setMassProps(0.0f, btVector3{0, 0, 0});
            body.setCollisionFlags(body.getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia{0, 0, 0};
            const float mass = std::max(0.001f, rb.mass);
            if (b.compound && b.compound->getNumChildShapes() > 0) {
                b.compound->calculateLocalInertia(mass, inertia);
            }
            body.setCollisionFlags(body.getCollisionFlags() &
                                   ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(mass, inertia);
            body.setActivationState(rb.neverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        }
        body.setFriction(std::max(0.0f, rb.friction));
        body.setRestitution(std::clamp(rb.bounciness, 0.0f, 1.0f));
        body.setGravity(rb.useGravity && !rb.isKinematic ? dynamics.getGravity()
                                                         : btVector3{0, 0, 0});
        if (!rb.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Drag d per second: speed × (1 − damping)^t ≈ speed × e^(−d·t).
        body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag())),
                        1.0f - std::exp(-std::max(0.0f, rb.angularDrag())));
        const int mask = rb.constraints();
        const btVector3 linear{mask & constraints::kFreezePositionX ? 0.0f : 1.0f,
                               mask & constraints::kFreezePositionY ? 0.0f : 1.0f,
                               mask & constraints::kFreezePositionZ ? 0.0f : 1.0f};
        const btVector3 angular{mask & constraints::kFreezeRotationX ? 0.0f : 1.0f,
                                mask & constraints::kFreezeRotationY ? 0.0f : 1.0f,
                                mask & constraints::kFreezeRotationZ ? 0.0f : 1.0f};
        body.setLinearFactor(linear);
        body.setAngularFactor(angular);
        body.setLinearVelocity(body.getLinearVelocity() * linear);
        body.setAngularVelocity(body.getAngularVelocity() * angular);
        body.updateInertiaTensor();
    }

    // Returns the per-layer lists, rebuilding them if an object came or went or any layer changed.
    // With no objects there is no world to compare against, so the empty lists are rebuilt on each
    // call.
    RayIndex& currentRayIndex() {
        if (rayIndex.valid && rayIndex.world &&
            rayIndex.world->layerChangeCount() == rayIndex.layerChanges) {
            return rayIndex;
        }
        std::vector<std::pair<int, btCollisionObject*>> entries;
        entries.reserve(parts.size());
        rayIndex.world = nullptr;
        for (auto& [id, p] : parts) {
            btCollisionObject* object = p->object.get();
            // A solid collider of a body has no object of its own; its body's object stands for
            // it. A collider still waiting for resolveTopology has neither and is left out.
            if (!object && p->body && p->body->inWorld) object = p->body->body.get();
            if (!object) continue;
            const GameObject& owner = p->collider->gameObject();
            rayIndex.world = &owner.world();
            entries.emplace_back(owner.layer(), object);
        }
        // In the world's own order, never by address, so that a tie between two objects the ray
        // meets at the same distance goes the same way every run.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.first != b.first
                       ? a.first < b.first
                       : a.second->getWorldArrayIndex() < b.second->getWorldArrayIndex();
        });
        // A body with three colliders on one layer gives three equal entries, side by side after
        // the sort. It stays listed once for each different layer.
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
        for (auto& list : rayIndex.byLayer) list.clear();
        // These lists were built from the previous byLayer and may hold objects that no longer
        // exist.
        rayIndex.byMask.clear();
        for (const auto& [layer, object] : entries) {
            rayIndex.byLayer[static_cast<size_t>(layer)].push_back(object);
        }
        rayIndex.layerChanges = rayIndex.world ? rayIndex.world->layerChangeCount() : 0;
        rayIndex.valid = true;
        return rayIndex;
    }

    // Tests the ray against the objects on the masked layers near it, when those layers hold few
    // fixed objects; false (nothing tested) when they hold many, and the broadphase should walk
    // its trees instead.
    bool rayTestFew(const btVector3& from, const btVector3& to, layers::Mask mask,
                    btCollisionWorld::RayResultCallback& callback) {
        RayIndex::OnMask* onMask = fewOnLayers(mask);
        if (!onMask) return false;
        btVector3 rayMin = from;
        rayMin.setMin(to);
        btVector3 rayMax = from;
        rayMax.setMax(to);
        // Boxes move every step: the grid is refiled on the first ray after one.
        if (onMask->gridStep != steps) {
            onMask->grid.clear();
            for (const btCollisionObject* object : onMask->objects) {
                const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
                if (proxy) {
                    onMask->grid.add(toGlm(proxy->m_aabbMin), toGlm(proxy->m_aabbMax));
                } else {
                    onMask->grid.add(glm::vec3{1.0f}, glm::vec3{0.0f});  // nowhere: never tested
                }
            }
            onMask->grid.finish();
            onMask->gridStep = steps;
        }
        // Those near it, in the world's order as before, so that ties go the same way.
        onMask->grid.query(toGlm(rayMin), toGlm(rayMax), rayCandidates);
        for (const std::uint32_t i : rayCandidates) {
            btCollisionObject* object = onMask->objects[i];
            if (callback.m_closestHitFraction == btScalar(0)) break;
            btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            // The broadphase's box holds the shape, so a ray that misses it misses the shape.
            if (!proxy || !TestAabbAgainstAabb2(rayMin, rayMax, proxy->m_aabbMin, proxy->m_aabbMax))
                continue;
            if (!callback.needsCollision(proxy)) continue;
            btScalar enter = 1;
            btVector3 normal;
            if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, enter, normal)) continue;
            // A shape whose box the ray enters beyond the nearest hit so far cannot be nearer.
            if (enter > callback.m_closestHitFraction) continue;
            rayTestObject(from, to, object, callback);
        }
        return true;
    }

    // The objects with a collider on a layer of `mask`, in the world's order, when few of them
    // are fixed ones (any number may be bodies: the grid finds those near a ray); nullptr when
    // too many are.
    RayIndex::OnMask* fewOnLayers(layers::Mask mask) {
        constexpr size_t kFewFixed = 64;
        RayIndex& index = currentRayIndex();
        for (const auto& known : index.byMask) {
            if (known->mask == mask) return known->few ? known.get() : nullptr;
        }
        auto onMask = std::make_unique<RayIndex::OnMask>();
        onMask->mask = mask;
        for (int layer = 0; layer < 32; ++layer) {
            if (!(mask & layers::mask(layer))) continue;
            const auto& list = index.byLayer[static_cast<size_t>(layer)];
            onMask->objects.insert(onMask->objects.end(), list.begin(), list.end());
        }
        std::sort(onMask->objects.begin(), onMask->objects.end(), [](auto* a, auto* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        onMask->objects.erase(std::unique(onMask->objects.begin(), onMask->objects.end()),
                              onMask->objects.end());
        const auto fixed = std::count_if(
            onMask->objects.begin(), onMask->objects.end(), [](const btCollisionObject* object) {
                return object->getInternalType() != btCollisionObject::CO_RIGID_BODY;
            });
        onMask->few = static_cast<size_t>(fixed) <= kFewFixed;
        if (!onMask->few) onMask->objects.clear();
        index.byMask.push_back(std::move(onMask));
        return index.byMask.back()->few ? index.byMask.back().get() : nullptr;
    }

    void resolveTopology() {
        if (!topologyChanged) return;
        topologyChanged = false;
        for (auto& [id, p] : parts) {
            if (p->collider->isTrigger()) {
                if (p->body) detach(*p);
                // A body came or went above it: it now moves with one, or stands fixed.
                if (p->object && p->object->getBroadphaseHandle() &&
                    p->object->getBroadphaseHandle()->m_collisionFilterGroup !=
                        triggerGroupOf(*p->collider)) {
                    detach(*p);
                }
                if (!p->object) makeFree(*p);
                continue;
            }
            Body* owner = ownerBody(*p->collider);
            if (owner && p->body == owner) continue;
            if (!owner && p->object) continue;
            detach(*p);
            if (owner) {
                p->body = owner;
                owner->parts.push_back(p.get());
                rebuild(*owner);
            } else {
                makeFree(*p);
            }
        }
        for (auto& [id, b] : bodies) {
            if (!b->inWorld && !b->parts.empty()) rebuild(*b);
        }
    }

    // Brings Bullet up to date with the scene: first the layout, then bodies whose transform
    // changed, then movable parts that have no body.
    void syncBeforeStep() {
        resolveTopology();
        for (auto& [id, b] : bodies) {
            if (!b->inWorld) continue;
            const Transform& t = b->rigidbody->transform();
            const glm::vec3 position = t.position();
            const glm::quat rotation = t.rotation();
            // Exact comparison works because syncAfterStep stores the values read back from the
            // transform, so Bullet's own movement does not look like a move by game code.
            if (position == b->lastPosition && rotation == b->lastRotation) continue;
            btTransform frame{toBt(rotation), toBt(position)};
            frame.setOrigin(frame * toBt(b->rigidbody->centerOfMass));
            if (b->rigidbody->isKinematic) {
                b->motion->setWorldTransform(frame);  // Bullet derives the push velocity from it
            } else {
                // Velocity is kept, unlike in teleport. The interpolation frame is set as well so
                // that the jump is not taken for motion.
                b->body->setWorldTransform(frame);  // moved by game code: a warp
                b->body->setInterpolationWorldTransform(frame);
                b->body->activate(true);
            }
            b->lastPosition = position;
            b->lastRotation = rotation;
        }
        if (!movableFreeValid) {
            // In the order of the parts table, as before the list existed: the order boxes are
            // refreshed in is the order the broadphase meets new pairs in.
            movableFree.clear();
            for (auto& [id, p] : parts) {
                // The flag is read only when the list is rebuilt, so a change of staticGeometry
                // takes effect after the next change of the objects.
                if (p->object && !p->collider->staticGeometry) movableFree.push_back(p.get());
            }
            movableFreeValid = true;
        }
        for (Part* p : movableFree) {
            btTransform before = p->lastPose;
            placeFree(*p);
            // placeFree has just stored the new pose. The box is refreshed only if it differs,
            // since updateAabbs leaves these objects out.
            if (!(before == p->lastPose)) dynamics.updateSingleAabb(p->object.get());
        }
    }

    // Writes simulated poses back to the scene. Kinematic bodies are skipped because their
    // transform is the source, and sleeping ones because they have not moved.
    void syncAfterStep() {
        for (auto& [id, b] : bodies) {
            if (!b->inWorld || b->rigidbody->isKinematic || !b->body->isActive()) continue;
            const btTransform& frame = b->body->getWorldTransform();
            const glm::quat rotation = toGlm(frame.getRotation());
            // Undoes the shift to the centre of mass: unrotated, with a centre of mass of −0.5 in
            // y and Bullet's origin at y = 0.5, the object stands at y = 1.
            const glm::vec3 position =
                toGlm(frame.getOrigin()) - rotation * b->rigidbody->centerOfMass;
            Transform& t = b->rigidbody->transform();
            t.setPosition(position);
            t.setRotation(rotation);
            // Read back instead of reusing the values set: going through a parent's transform may
            // round them, and the next step would mistake that for a move.
            b->lastPosition = t.position();
            b->lastRotation = t.rotation();
        }
    }

    // Finds the collider behind a Bullet object. For a body, the child index picks the part; an
    // index outside the list falls back to the first part, so a body with parts still gives a
    // result.
    Part* partOf(const btCollisionObject* object, int childIndex) {
        if (object->getUserIndex() == kColliderUser)
            return static_cast<Part*>(object->getUserPointer());
        if (object->getUserIndex() != kBodyUser) return nullptr;
        auto* b = static_cast<Body*>(object->getUserPointer());
        if (b->parts.empty()) return nullptr;
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->parts.size()) {
            return b->parts[static_cast<size_t>(childIndex)];
        }
        return b->parts.front();
    }

    // The layers of an object's colliders, all of a body's parts.
    static layers::Mask layersOf(const btCollisionObject& object) {
        if (object.getUserIndex() == kColliderUser) {
            return layers::mask(
                static_cast<const Part*>(object.getUserPointer())->collider->gameObject().layer());
        }
        if (object.getUserIndex() != kBodyUser) return layers::kEverything;
        layers::Mask found = 0;
        for (const Part* p : static_cast<const Body*>(object.getUserPointer())->parts) {
            found |= layers::mask(p->collider->gameObject().layer());
        }
        return found;
    }

    bool movesWithBody(const Part& p) {
        // A trigger never has its body field set, so its Rigidbody is looked up through its
        // ancestors.
        return p.body != nullptr || (p.collider->isTrigger() && ownerBody(*p.collider) != nullptr);
    }

    void collectContacts() {
        std::set<std::pair<std::uint64_t, std::uint64_t>> now;
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int c = 0; c < m->getNumContacts(); ++c) {
                const btManifoldPoint& point = m->getContactPoint(c);
                // A fast body is stopped a little short of what it hits, so a point that pushed
                // counts as touching however far apart it kept them.
                if (point.getDistance() > kTouching && point.getAppliedImpulse() <= 0.0f) continue;
                Part* a = partOf(m->getBody0(), point.m_index0);
                Part* b = partOf(m->getBody1(), point.m_index1);
                if (!a || !b || a == b) continue;
                // As players expect: two fixed things never report meeting each other.
                if (!movesWithBody(*a) && !movesWithBody(*b)) continue;
                now.insert(std::minmax(a->id, b->id));
            }
        }
        for (const auto& pair : now) {
            if (touching.contains(pair)) continue;
            const bool trigger =
                part(pair.first)->collider->isTrigger() || part(pair.second)->collider->isTrigger();
            events.push_back({trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter,
                              pair.first, pair.second});
        }
        for (const auto& pair : touching) {
            if (now.contains(pair)) continue;
            Part* a = part(pair.first);
            Part* b = part(pair.second);
            if (a && b && (a->collider->isTrigger() || b->collider->isTrigger())) {
                events.push_back({Event::Kind::TriggerExit, pair.first, pair.second});
            }
        }
        touching = std::move(now);
    }

    // Drops the pairs without queueing an exit, which is why switching a collider off raises no
    // events.
    void forgetContacts(std::uint64_t id) {
        std::erase_if(touching,
                      [id](const auto& pair) { return pair.first == id || pair.second == id; });
    }
};

namespace {

// A contact bounces as much as the bouncier of its two sides, so that a body's bounciness
// holds against the city's fixed colliders, which have none of their own (Bullet would
// multiply the two).
btScalar bouncier(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

}  // namespace

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {
    m_impl->dynamics.setGravity({0.0f, -9.81f, 0.0f});
    gCalculateCombinedRestitutionCallback = &bouncier;
    // A moving box's place in the broadphase's tree reaches half its size ahead along its way,
    // so that it is moved in the tree (and checked against the city for new pairs) every few
    // steps instead of every one: a street of traffic moves every step. Pairs and rays still
    // test the exact boxes.
    m_impl->broadphase.m_prediction = 1.0f;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    m_impl->dynamics.setGravity(toBt(gravity));
}
std::int64_t PhysicsWorld::stepCount() const {
    return m_impl->steps;
}
btDiscreteDynamicsWorld& PhysicsWorld::dynamicsWorld() {
    return m_impl->dynamics;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject& object, int childIndex) const {
    Impl::Part* p = m_impl->partOf(&object, childIndex);
    return p ? p->collider : nullptr;
}

layers::Mask PhysicsWorld::layersOf(const btCollisionObject& object) const {
    return Impl::layersOf(object);
}

// Runs as many fixed steps as the stored time allows. A 0.04 s frame runs two steps of 1/60 s and
// leaves about 0.0067 s for the next one; negative time counts as none.
void PhysicsWorld::step(float scaledSeconds) {
    Impl& impl = *m_impl;
    impl.accumulator += std::max(0.0f, scaledSeconds);
    int steps = 0;
    // Same slack as timed waits, so a 1/60 s frame runs exactly one step.
    while (impl.accumulator + 1e-6f >= kFixedStepSeconds && steps < kMaxStepsPerFrame) {
        impl.syncBeforeStep();
        // With zero substeps Bullet advances exactly once by the given time and keeps no time
        // store of its own beside the accumulator.
        impl.dynamics.stepSimulation(kFixedStepSeconds, 0, kFixedStepSeconds);
        // Poses go back to the scene after each step; otherwise the next syncBeforeStep would
        // compare against outdated values.
        impl.syncAfterStep();
        impl.collectContacts();
        impl.accumulator -= kFixedStepSeconds;
        ++impl.steps;
        ++steps;
    }
    // After the most steps a frame may run, at most one step of backlog is kept. A long stall
    // therefore slows the simulation down instead of burdening the following frames.
    if (steps == kMaxStepsPerFrame)
        impl.accumulator = std::min(impl.accumulator, kFixedStepSeconds);
    // The slack in the loop can start a step slightly early and leave a tiny negative rest.
    impl.accumulator = std::max(0.0f, impl.accumulator);
}

// Delivers the queued events in the order the steps produced them. It is separate from step, so
// handlers run when no step is in progress and may add or remove colliders.
void PhysicsWorld::dispatchEvents() {
    Impl& impl = *m_impl;
    // Takes the queue first, so events queued while handlers run go to a fresh list and not into
    // the one being walked.
    auto events = std::exchange(impl.events, {});
    for (const Impl::Event& event : events) {
        Impl::Part* a = impl.part(event.a);
        Impl::Part* b = impl.part(event.b);
        if (!a || !b) continue;  // switched off by an earlier handler
        GameObject& objectA = a->collider->gameObject();
        GameObject& objectB = b->collider->gameObject();
        const auto deliver = [&](Impl::Part& self, GameObject& other) {
            // The event goes to the collider's own object and, if different, to the object with
            // its Rigidbody: a collider on a car's door also informs the car.
            std::vector<GameObject*> receivers{&self.collider->gameObject()};
            if (Rigidbody* rb = self.collider->attachedRigidbody();
                rb && &rb->gameObject() != receivers.front()) {
                receivers.push_back(&rb->gameObject());
            }
            for (GameObject* receiver : receivers) {
                // Copied first, as a handler may add components to the object and disturb a walk
                // over its own list.
                std::vector<Component*> components;
                for (const auto& c : receiver->components()) {
                    if (c->isAwake()) components.push_back(c.get());
                }
                for (Component* c : components) {
                    switch (event.kind) {
                        case Impl::Event::Kind::TriggerEnter:
                            c->onTriggerEnter(other);
                            break;
                        case Impl::Event::Kind::TriggerExit:
                            c->onTriggerExit(other);
                            break;
                        case Impl::Event::Kind::CollisionEnter:
                            c->onCollisionEnter(other);
                            break;
                    }
                }
            }
        };
        deliver(*a, objectB);
        // Looked up again because the handlers on the first side may have switched the second
        // collider off.
        if (impl.part(event.b)) deliver(*b, objectA);
    }
}

namespace {

struct LayeredRayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayeredRayCallback(const btVector3& from, const btVector3& to, layers::Mask mask, bool triggers,
                       const PhysicsWorld& physics)
        : ClosestRayResultCallback(from, to),
          m_mask(mask),
          m_triggers(triggers),
          m_physics(physics) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!m_triggers && !object->hasContactResponse()) return false;
        // An object with nothing on the masked layers is passed over before its shape is tested:
        // addSingleResult would pass over any hit on it anyway.
        if (!(m_mask & m_physics.layersOf(*object))) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* collider = m_physics.colliderOf(*result.m_collisionObject, child);
        if (!collider || !(m_mask & layers::mask(collider->gameObject().layer()))) {
            return m_closestHitFraction;  // not on a masked layer: look further
        }
        m_hitChild = child;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }

    int m_hitChild = -1;
    layers::Mask m_mask;
    bool m_triggers;
    const PhysicsWorld& m_physics;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, layers::Mask mask,
                                                bool hitTriggers) {
    if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f) return std::nullopt;
    const glm::vec3 unit = glm::normalize(direction);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + unit * maxDistance);
    LayeredRayCallback callback(from, to, mask, hitTriggers, *this);
    if (!m_impl->rayTestFew(from, to, mask, callback))
        rayTestWorld(m_impl->dynamics, from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    Collider* collider = colliderOf(*callback.m_collisionObject, callback.m_hitChild);
    if (!collider) return std::nullopt;
    return RaycastHit{&collider->gameObject(), collider, toGlm(callback.m_hitPointWorld),
                      toGlm(callback.m_hitNormalWorld),
                      callback.m_closestHitFraction * maxDistance};
}

// Registers the collider but puts nothing into Bullet until the next step. Shape and scale are
// read here only, so a later change of scale needs shapeChanged to take effect.
void PhysicsWorld::addCollider(Collider& collider) {
    Impl& impl = *m_impl;
    auto part = std::make_unique<Impl::Part>();
    part->id = impl.nextId++;
    part->collider = &collider;
    part->shape = makeShape(collider.shape(), collider.gameObject().transform().lossyScale());
    collider.m_physicsId = part->id;
    impl.parts.emplace(part->id, std::move(part));
    impl.topologyChanged = true;
}

// Acts at once, without waiting for a step. Detaching comes first because a body's compound must
// give up the shape before erasing the part frees it.
void PhysicsWorld::removeCollider(Collider& collider) {
    Impl& impl = *m_impl;
    Impl::Part* part = impl.part(collider.m_physicsId);
    if (!part) return;
    impl.detach(*part);
    impl.forgetContacts(part->id);
    impl.parts.erase(part->id);
    collider.m_physicsId = 0;
}

// Registering again gives the collider a new id and a newly made shape. Its old contacts are
// forgotten, so whatever it still touches raises an enter event again after the next step.
void PhysicsWorld::colliderChanged(Collider& collider) {
    if (!m_impl->part(collider.m_physicsId)) return;
    removeCollider(collider);
    addCollider(collider);
}

// Creates the Bullet body with an empty compound and leaves it out of the world; resolveTopology
// finds its colliders at the next step, and the rebuild adds it.
void PhysicsWorld::addBody(Rigidbody& rigidbody) {
    Impl& impl = *m_impl;
    auto body = std::make_unique<Impl::Body>();
    body->id = impl.nextId++;
    body->rigidbody = &rigidbody;
    body->compound = std::make_unique<btCompoundShape>();
    btTransform frame = poseOf(rigidbody.gameObject());
    frame.setOrigin(frame * toBt(rigidbody.centerOfMass));
    body->motion = std::make_unique<btDefaultMotionState>(frame);
    // Only a kinematic body gets the motion state, from which Bullet reads its target pose. Others
    // are written and read through their world transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(
        std::max(0.001f, rigidbody.mass), rigidbody.isKinematic ? body->motion.get() : nullptr,
        body->compound.get());
    // Used as the starting pose when there is no motion state.
    info.m_startWorldTransform = frame;
    body->body = std::make_unique<btRigidBody>(info);
    body->body->setUserIndex(kBodyUser);
    // Points at the record on the heap, which stays in place when its owner moves into the table
    // below.
    body->body->setUserPointer(body.get());
    body->lastPosition = rigidbody.transform().position();
    body->lastRotation = rigidbody.transform().rotation();
    rigidbody.m_physicsId = body->id;
    impl.bodies.emplace(body->id, std::move(body));
    impl.topologyChanged = true;
}

void PhysicsWorld::removeBody(Rigidbody& rigidbody) {
    Impl& impl = *m_impl;
    Impl::Body* body = impl.body(rigidbody.m_physicsId);
    if (!body) return;
    // Must happen before the erase below frees the Bullet body.
    if (body->inWorld) impl.dynamics.removeRigidBody(body->body.get());
    impl.rayIndex.valid = false;
    impl.movableFreeValid = false;
    for (Impl::Part* part : body->parts) {
        // The parts outlive the body and have no place until the next step, when they join a body
        // further up or become fixed. Their contacts are dropped without exit events.
        part->body = nullptr;
        impl.forgetContacts(part->id);
    }
    impl.bodies.erase(body->id);
    rigidbody.m_physicsId = 0;
    impl.topologyChanged = true;  // its colliders find their new place next step
}

// The pointer stays the same through rebuilds and is valid until the body is removed; null if the
// Rigidbody is not registered.
btRigidBody* PhysicsWorld::nativeBody(const Rigidbody& rigidbody) const {
    Impl::Body* body = m_impl->body(rigidbody.m_physicsId);
    return body ? body->body.get() : nullptr;
}

// Moves the body to its object's present transform and brings it to rest, whereas a plain
// transform change on a dynamic body keeps its velocity.
void PhysicsWorld::teleport(Rigidbody& rigidbody) {
    Impl::Body* body = m_impl->body(rigidbody.m_physicsId);
    if (!body) return;
    btTransform frame = poseOf(rigidbody.gameObject());
    frame.setOrigin(frame * toBt(rigidbody.centerOfMass));
    body->body->setWorldTransform(frame);
    body->body->setInterpolationWorldTransform(frame);
    // Keeps a kinematic body's target equal to its new pose, so Bullet derives no push velocity
    // from the jump.
    if (body->motion) body->motion->setWorldTransform(frame);
    body->body->setLinearVelocity({0, 0, 0});
    body->body->setAngularVelocity({0, 0, 0});
    body->body->clearForces();
    body->body->activate(true);
    // Recorded so that the next step does not treat the same move as a new one.
    body->lastPosition = rigidbody.transform().position();
    body->lastRotation = rigidbody.transform().rotation();
}

void PhysicsWorld::refreshSettings(Rigidbody& rigidbody) {
    Impl::Body* body = m_impl->body(rigidbody.m_physicsId);
    if (!body) return;
    m_impl->applySettings(*body);
    // A sleeping body would otherwise not respond to changed settings such as gravity.
    body->body->activate(true);
}

}  // namespace engine
