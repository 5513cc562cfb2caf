#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "engine/core/fixed_step.h"
#include "engine/physics/layers.h"
#include "engine/scene/world.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    GameObject* object = nullptr;  ///< the collider's object
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

/// The physics of a run, on Bullet. Steps at a fixed rate of scaled time (kFixedStepSeconds, at
/// most kMaxStepsPerFrame steps a frame), keeps bodies and objects in step, and collects trigger
/// and collision events during the steps; the frame loop dispatches them afterwards, so game
/// code never runs inside Bullet.
class PhysicsWorld : public WorldSystem {
  public:
    // Collision filter groups, as Bullet sees them.
    static constexpr int kGroupDynamic = 1;
    static constexpr int kGroupStatic = 2;
    static constexpr int kGroupKinematic = 4;
    /// A trigger that moves with a body.
    static constexpr int kGroupTrigger = 8;
    /// A trigger on no body: it meets only what moves (bodies and triggers on them), as two fixed
    /// things never report meeting each other.
    static constexpr int kGroupFixedTrigger = 16;

    PhysicsWorld();
    ~PhysicsWorld() override;

    /// Runs as many fixed steps as `scaledSeconds` (plus what is left over from before) holds.
    void step(float scaledSeconds);
    /// Sends the events of the last step() to the components on both sides.
    void dispatchEvents();

    /// The nearest hit along a ray against colliders whose object's layer is in `mask`; triggers
    /// only when asked. `direction` need not be normalised.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      layers::Mask mask = layers::kEverything,
                                      bool hitTriggers = false);

    void setGravity(glm::vec3 gravity);
    std::int64_t stepCount() const;
    btDiscreteDynamicsWorld& dynamicsWorld();
    /// The component a Bullet object belongs to (its collider, or its body's first collider).
    Collider* colliderOf(const btCollisionObject& object, int childIndex = -1) const;
    /// The layers of a Bullet object's colliders (a body's: all its parts').
    layers::Mask layersOf(const btCollisionObject& object) const;

    // Bookkeeping of Collider and Rigidbody.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    btRigidBody* nativeBody(const Rigidbody& body) const;
    void teleport(Rigidbody& body);
    /// Mass, drag, gravity and constraints changed: apply them and wake the body.
    void refreshSettings(Rigidbody& body);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
