/*
 * Forwards a component's motion settings and requests to the Bullet body that PhysicsWorld keeps
 * for it. The drag and constraint setters store a cleaned value first and then push it through
 * applyToNative, so they work with or without a body. Linear velocity set without a body is kept
 * for onEnable, while angular velocity and forces are dropped.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

btVector3 toBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace

void Rigidbody::onEnable() {
    auto* physics = world().system<PhysicsWorld>();
    if (!physics) return;
    // Must come first: the settings and the pending velocity below are applied to the body this
    // adds.
    physics->addBody(*this);
    applyToNative();
    if (btRigidBody* body = nativeBody()) body->setLinearVelocity(toBt(m_pendingVelocity));
}

void Rigidbody::onDisable() {
    if (auto* physics = world().system<PhysicsWorld>()) physics->removeBody(*this);
}

btRigidBody* Rigidbody::nativeBody() const {
    if (m_physicsId == 0) return nullptr;
    auto* physics = world().system<PhysicsWorld>();
    return physics ? physics->nativeBody(*this) : nullptr;
}

void Rigidbody::applyToNative() {
    if (m_physicsId == 0) return;
    if (auto* physics = world().system<PhysicsWorld>()) physics->refreshSettings(*this);
}

void Rigidbody::setDrag(float drag) {
    m_drag = std::max(0.0f, drag);
    applyToNative();
}

void Rigidbody::setAngularDrag(float drag) {
    m_angularDrag = std::max(0.0f, drag);
    applyToNative();
}

void Rigidbody::setConstraints(int mask) {
    // Bits outside the six axes are dropped: 3 & 126 leaves 2, which freezes position X alone.
    m_constraints = mask & constraints::kFreezeAll;
    // A body frozen for long falls asleep; refreshing wakes it so that a release drives again.
    applyToNative();
}

glm::vec3 Rigidbody::velocity() const {
    btRigidBody* body = nativeBody();
    return body ? toGlm(body->getLinearVelocity()) : m_pendingVelocity;
}

void Rigidbody::setVelocity(glm::vec3 velocity) {
    m_pendingVelocity = velocity;
    if (btRigidBody* body = nativeBody()) {
        // The product is taken per axis, so an axis with factor 0 gains no speed: (3, 0, 4) with
        // factor (0, 1, 1) gives (0, 0, 4). Setting a velocity does not wake a sleeping Bullet
        // body, hence the activate call.
        body->setLinearVelocity(toBt(velocity) * body->getLinearFactor());
        body->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    btRigidBody* body = nativeBody();
    return body ? toGlm(body->getAngularVelocity()) : glm::vec3{0.0f};
}

void Rigidbody::setAngularVelocity(glm::vec3 velocity) {
    if (btRigidBody* body = nativeBody()) {
        body->setAngularVelocity(toBt(velocity) * body->getAngularFactor());
        body->activate(true);
    }
}

void Rigidbody::addForce(glm::vec3 newtons) {
    if (btRigidBody* body = nativeBody()) {
        body->applyCentralForce(toBt(newtons));
        body->activate(true);
    }
}

void Rigidbody::teleport(glm::vec3 position, glm::quat rotation) {
    transform().setPosition(position);
    transform().setRotation(rotation);
    // Cleared even without a body, so that a speed set earlier does not return on the next enable.
    m_pendingVelocity = glm::vec3{0.0f};
    if (m_physicsId == 0) return;
    if (auto* physics = world().system<PhysicsWorld>()) physics->teleport(*this);
}

}  // namespace engine
