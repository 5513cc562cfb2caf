/*
 * Forwards a component's requests to its object's world: sequences and delayed calls go to the
 * scheduler with the component as owner, enable changes and destruction to the world itself.
 * Scheduling and destroy need an attached object; setEnabled works without one.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/type_name.h"
#include "engine/scene/world.h"

namespace engine {

Component::~Component() {
    // Refs go null first, so nothing reaches this component through one while its scheduled work
    // is dropped.
    releaseHandle();
    // A component that was never attached has no world to clean up in.
    if (!m_object) return;
    World& owner = m_object->world();
    owner.scheduler().cancelSequences(*this);
    owner.scheduler().cancelDelayedCalls(*this);
    owner.forgetComponent(*this);
}

Transform& Component::transform() const {
    return m_object->transform();
}

World& Component::world() const {
    return m_object->world();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_object) world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_awake && m_object && m_object->activeInHierarchy();
}

const std::string& Component::typeName() const {
    return shortTypeName(typeid(*this));
}

void Component::startSequence(TimedSequence sequence) {
    world().scheduler().start(*this, std::move(sequence));
}

void Component::stopAllSequences() {
    world().scheduler().cancelSequences(*this);
}

void Component::callAfter(float seconds, std::function<void()> call) {
    world().scheduler().callAfter(*this, seconds, std::move(call));
}

void Component::cancelInvokes() {
    world().scheduler().cancelDelayedCalls(*this);
}

void Component::destroy() {
    if (m_destroyRequested) return;
    m_destroyRequested = true;
    world().requestDestroy(*this);
}

}  // namespace engine
