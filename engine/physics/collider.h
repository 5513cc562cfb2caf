#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Rigidbody;

/// The shape of a collider, in the object's own axes before its scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};       ///< box: full extents
    float radius = 0.5f;        ///< sphere and capsule
    float height = 2.0f;        ///< capsule: full height along Y, caps included
    float cornerRadius = 0.0f;  ///< box: how far its four upright edges are rounded off
};

/// A physical volume on an object. Solid colliders under a Rigidbody (on the object or an
/// ancestor) move with that body; others are fixed in the world. A trigger makes no contact but
/// reports objects entering and leaving it. A disabled collider takes no part at all: switching
/// one off ends its contacts without events.
class Collider : public Component {
  public:
    /// Offset of the shape's centre from the object's origin, in its own axes.
    glm::vec3 center{0.0f};
    /// Set for city geometry that never moves: it is not re-read each physics step.
    bool staticGeometry = false;

    bool isTrigger() const { return m_trigger; }
    /// Turning a trigger solid makes it an obstacle from the next physics step.
    void setTrigger(bool trigger);

    virtual ColliderShape shape() const = 0;
    /// The rigid body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;
    /// Tells the physics world that the shape's fields changed.
    void shapeChanged();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    bool m_trigger = false;
    std::uint64_t m_physicsId = 0;  // record in the physics world while enabled
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};
    /// Rounds the box's four upright edges (seen from above, its corners) to this radius, at
    /// most half its width or length: what meets a wall or a corner at a slant is turned
    /// aside rather than caught on a square corner.
    float cornerRadius = 0.0f;
    ColliderShape shape() const override {
        return {ColliderShape::Kind::Box, size, 0.5f, 2.0f, cornerRadius};
    }
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ColliderShape shape() const override {
        return {ColliderShape::Kind::Sphere, glm::vec3{1.0f}, radius, 2.0f};
    }
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    ColliderShape shape() const override {
        return {ColliderShape::Kind::Capsule, glm::vec3{1.0f}, radius, height};
    }
};

}  // namespace engine
