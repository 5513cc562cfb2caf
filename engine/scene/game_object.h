#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class World;

/// A node of a scene: name, tag, layer, an active flag, a Transform, ordered children and the
/// components it owns. Create objects through Scene::createObject or createChild.
class GameObject : public Referable {
  public:
    GameObject(Scene& scene, GameObject* parent, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    /// "Untagged" unless set.
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    /// Physics layer, 0 to 31.
    int layer() const { return m_layer; }
    void setLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Shows or hides this object and its subtree, firing onEnable / onDisable below it.
    void setActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    Scene& scene() const { return *m_scene; }
    World& world() const;
    GameObject* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    GameObject* child(size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
    /// Position among its siblings (or among the scene's roots).
    size_t siblingIndex() const;

    GameObject& createChild(std::string name);
    /// Moves this object under `newParent` (nullptr: a root of its scene), keeping its world
    /// pose when `keepWorldPose` is set.
    void setParent(GameObject* newParent, bool keepWorldPose = true);
    bool isDescendantOf(const GameObject& ancestor) const;

    /// A descendant by a path of names relative to this object, "Child/Grandchild"; "#k" stands
    /// for the k-th child. Inactive objects are included. nullptr when absent.
    GameObject* findChild(std::string_view path) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component));
        return added;
    }
    template <class T>
    T* getComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& known : m_lookups) {
            if (known.type == type) return static_cast<T*>(known.found);
        }
        T* typed = nullptr;
        for (const auto& component : m_components) {
            if ((typed = dynamic_cast<T*>(component.get()))) break;
        }
        remember({type, typed});
        return typed;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        }
        return found;
    }
    /// This object's first T, else the first among its descendants in hierarchy order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* own = getComponent<T>()) return own;
        for (const auto& child : m_children) {
            if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    /// This object's first T, else the nearest ancestor's.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* at = this; at; at = at->m_parent) {
            if (T* found = at->getComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    /// The component whose class is called `typeName`, or nullptr.
    Component* componentNamed(std::string_view typeName) const;

    /// Removes this object and its subtree at the end of the frame.
    void destroy();
    bool isDestroyRequested() const { return m_destroyRequested; }

  private:
    friend class World;
    friend class Scene;
    friend class Component;

    void attach(std::unique_ptr<Component> component);
    /// Brings the subtree's active-in-hierarchy flags up to date and fires the callbacks.
    void notifyActivationChange();
    void refreshActiveInHierarchy(std::vector<GameObject*>& changed);
    void setSceneRecursive(Scene& scene);
    /// Makes every Ref to this subtree and its components resolve to null.
    void releaseHandles();
    std::vector<std::unique_ptr<GameObject>>& siblings() const;

    // What getComponent found for each type asked for lately (the same until the components
    // change): the interface, the physics and the game ask again every frame, and a search
    // casts every component.
    struct Lookup {
        const std::type_info* type;
        void* found;  // a T*, or null
    };
    void remember(Lookup lookup) const;
    void forgetLookups() const { m_lookups.clear(); }

    Scene* m_scene;
    GameObject* m_parent;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyRequested = false;
    Transform m_transform{*this};
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    mutable std::vector<Lookup> m_lookups;
};

}  // namespace engine
