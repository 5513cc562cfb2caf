#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

class btRigidBody;

namespace engine {

/// Constraint mask bits: freezing position or rotation on one world axis.
namespace constraints {
constexpr int kFreezePositionX = 2;
constexpr int kFreezePositionY = 4;
constexpr int kFreezePositionZ = 8;
constexpr int kFreezeRotationX = 16;
constexpr int kFreezeRotationY = 32;
constexpr int kFreezeRotationZ = 64;
constexpr int kFreezeAll = 126;  ///< holds a body in place
constexpr int kNone = 0;
}  // namespace constraints

/// Makes an object move under physics. Dynamic bodies are driven by forces and contacts and
/// write their pose to the object after each physics step; kinematic bodies follow the object,
/// push dynamic bodies aside and are never pushed themselves. Mass in kilograms, velocities in
/// metres (or radians) per second, drag per second.
class Rigidbody : public Component {
  public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    /// Where the body balances, in the object's own axes (a low centre keeps a car upright).
    glm::vec3 centerOfMass{0.0f};
    /// Never let the body fall asleep (the player's car).
    bool neverSleep = false;
    /// How its surface grips what it slides on: a contact's friction is the product of both
    /// sides' (fixed colliders have 0.5, so a body's 0.5 grips them with 0.25).
    float friction = 0.5f;
    /// Share of the speed into a contact that comes back out of it, 0 … 1; a contact bounces
    /// as much as its bouncier side (fixed colliders have none).
    float bounciness = 0.0f;

    float drag() const { return m_drag; }
    /// Linear drag: speed falls by about this fraction of itself per second.
    void setDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float drag);

    int constraints() const { return m_constraints; }
    /// Freezes the axes of the mask (see `constraints`); clearing bits wakes the body.
    void setConstraints(int mask);

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 velocity);
    void addForce(glm::vec3 newtons);
    /// Moves the object and its body at once, stopping it; contacts update on the next step.
    void teleport(glm::vec3 position, glm::quat rotation);

    /// The simulated body while enabled (for the vehicle kit), else nullptr.
    btRigidBody* nativeBody() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    void applyToNative();

    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    int m_constraints = 0;
    glm::vec3 m_pendingVelocity{0.0f};
    std::uint64_t m_physicsId = 0;
};

}  // namespace engine
