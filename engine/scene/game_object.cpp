/*
 * Keeps a tree of owned objects consistent while it is built, moved, switched on and off and torn
 * down. An object sits in one owning list, its parent's children or its scene's roots, and
 * m_parent says which. Reparenting and setActive both end in one refresh that updates the cached
 * active flags down the subtree, then hands the changed objects to the world in one call.
 */
#include "engine/scene/game_object.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace engine {

GameObject::GameObject(Scene& scene, GameObject* parent, std::string name)
    : m_scene(&scene), m_parent(parent), m_name(std::move(name)) {
    m_activeInHierarchy = !parent || parent->m_activeInHierarchy;
}

GameObject::~GameObject() {
    // Refs to the whole subtree go null first, so a component's destructor cannot reach a
    // half-destroyed neighbour through one.
    releaseHandles();
    forgetLookups();
    m_components.clear();
    // Component destructors may have called getComponent and refilled the cache.
    forgetLookups();
    m_children.clear();
    if (m_destroyRequested) world().forgetObject(*this);
}

World& GameObject::world() const {
    return m_scene->world();
}

void GameObject::setLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    // Holds the range where assert is compiled out: 40 becomes 31, -1 becomes 0.
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped == m_layer) return;
    m_layer = clamped;
    ++world().m_layerChanges;
}

GameObject* GameObject::child(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::siblings() const {
    return m_parent ? m_parent->m_children : m_scene->m_roots;
}

size_t GameObject::siblingIndex() const {
    const auto& list = siblings();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

GameObject& GameObject::createChild(std::string name) {
    m_children.push_back(std::make_unique<GameObject>(*m_scene, this, std::move(name)));
    return *m_children.back();
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* at = m_parent; at; at = at->m_parent) {
        if (at == &ancestor) return true;
    }
    return false;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == m_parent) return;
    assert(newParent != this && !(newParent && newParent->isDescendantOf(*this)));
    if (newParent == this || (newParent && newParent->isDescendantOf(*this))) return;

    const glm::vec3 worldPosition = m_transform.position();
    const glm::quat worldRotation = m_transform.rotation();

    // siblings() picks the list by m_parent, so the old list must be fetched before m_parent is
    // overwritten below.
    auto& from = siblings();
    auto found = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    // Ownership rests here between the two lists; erasing the entry without this move would delete
    // the object.
    std::unique_ptr<GameObject> self = std::move(*found);
    from.erase(found);

    m_parent = newParent;
    if (newParent) {
        if (&newParent->scene() != m_scene) setSceneRecursive(newParent->scene());
        newParent->m_children.push_back(std::move(self));
    } else {
        m_scene->m_roots.push_back(std::move(self));
    }
    m_transform.invalidateWorld();
    if (keepWorldPose) {
        m_transform.setPosition(worldPosition);
        m_transform.setRotation(worldRotation);
    }

    // Waits until the new links are in place, because the new parent may differ in activity: an
    // active object moved under an inactive one turns inactive here.
    notifyActivationChange();
}

void GameObject::setSceneRecursive(Scene& scene) {
    m_scene = &scene;
    for (auto& child : m_children) child->setSceneRecursive(scene);
}

void GameObject::releaseHandles() {
    releaseHandle();
    for (auto& component : m_components) component->releaseHandle();
    for (auto& child : m_children) child->releaseHandles();
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    notifyActivationChange();
}

void GameObject::notifyActivationChange() {
    std::vector<GameObject*> changed;
    refreshActiveInHierarchy(changed);
    if (changed.empty()) return;
    // One flag decides for the whole list, since a refresh switches objects only in the direction
    // this one took.
    if (m_activeInHierarchy) {
        world().objectsActivated(changed);
    } else {
        world().objectsDeactivated(changed);
    }
}

void GameObject::refreshActiveInHierarchy(std::vector<GameObject*>& changed) {
    // When the parent is switched on, a child whose own m_activeSelf is false stays off, and the
    // recursion stops at it.
    const bool shouldBeActive = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    if (shouldBeActive == m_activeInHierarchy) return;  // the subtree below is unchanged too
    m_activeInHierarchy = shouldBeActive;
    changed.push_back(this);
    for (auto& child : m_children) child->refreshActiveInHierarchy(changed);
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    for (std::string_view part : splitPath(path)) {
        at = childBySegment(at->m_children, part);
        if (!at) return nullptr;
    }
    // A path without names, such as "/", leaves the walk at this object, which counts as not
    // found.
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

Component* GameObject::componentNamed(std::string_view typeName) const {
    for (const auto& component : m_components) {
        if (component->typeName() == typeName) return component.get();
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->m_object = this;
    Component& attached = *component;
    m_components.push_back(std::move(component));
    // A cached null for this type would otherwise hide the new component.
    forgetLookups();
    world().componentAttached(attached);
}

void GameObject::remember(Lookup lookup) const {
    constexpr size_t kRemembered = 8;  // more types than an object is usually asked for
    if (m_lookups.size() >= kRemembered) m_lookups.clear();
    m_lookups.push_back(lookup);
}

void GameObject::destroy() {
    if (m_destroyRequested) return;
    // Set once, so the world gets one request; the destructor reads it to tell the world.
    m_destroyRequested = true;
    world().requestDestroy(*this);
}

}  // namespace engine
