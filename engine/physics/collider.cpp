/*
 * Registers a collider with its world's PhysicsWorld while it is enabled, and has it registered
 * anew when its shape or trigger state changes.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

void Collider::onEnable() {
    if (auto* physics = world().system<PhysicsWorld>()) physics->addCollider(*this);
}

void Collider::onDisable() {
    if (auto* physics = world().system<PhysicsWorld>()) physics->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (m_trigger == trigger) return;
    m_trigger = trigger;
    shapeChanged();
}

void Collider::shapeChanged() {
    // Id 0 means not registered; the shape is read when the collider is next added.
    if (m_physicsId == 0) return;
    if (auto* physics = world().system<PhysicsWorld>()) physics->colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody>();
}

}  // namespace engine
