#pragma once

#include <functional>
#include <string>

#include "engine/scene/ref.h"
#include "engine/scene/timed_sequence.h"

namespace engine {

class GameObject;
class Transform;
class World;

/// Base of everything attached to a GameObject. The object owns its components.
///
/// Lifecycle, in the order the engine calls it (see World for the frame order):
/// awake (once, when its object is first active in a live scene), onEnable (each time it becomes
/// enabled on an active object), start (once, before its first update), update and lateUpdate
/// (each frame while enabled on an active object), onDisable, onDestroy.
/// Trigger and collision hooks receive the other object.
class Component : public Referable {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *m_object; }
    Transform& transform() const;
    /// The world of the object's scene.
    World& world() const;

    bool enabled() const { return m_enabled; }
    /// Enabling or disabling fires onEnable / onDisable when the object is active; timed
    /// sequences keep running either way.
    void setEnabled(bool enabled);
    /// Enabled, its object active in the hierarchy, and awake.
    bool isActiveAndEnabled() const;
    bool isAwake() const { return m_awake; }
    bool hasStarted() const { return m_started; }

    /// The unqualified class name ("GameManager").
    const std::string& typeName() const;

    /// Starts a timed sequence owned by this component; it runs to its first wait at once.
    void startSequence(TimedSequence sequence);
    /// Drops every timed sequence this component started.
    void stopAllSequences();
    /// Calls `call` once after `seconds` of scaled game time, while this component lives.
    void callAfter(float seconds, std::function<void()> call);
    /// Calls one of this component's own operations after `seconds` of scaled game time.
    template <class T>
    void invoke(void (T::*operation)(), float seconds) {
        // The scheduler drops a component's calls when it goes, so `this` cannot dangle here.
        T* self = static_cast<T*>(this);
        callAfter(seconds, [self, operation] { (self->*operation)(); });
    }
    void cancelInvokes();

    /// Removes this component at the end of the frame.
    void destroy();

  protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base steps do nothing; running one marks the class as not having it, so that the
    // frame stops visiting the thousands of components (meshes, colliders) that have none.
    virtual void update() { m_noUpdate = true; }
    virtual void lateUpdate() { m_noLateUpdate = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

  public:
    // Called by the physics layer after each fixed step, never inside the solver.
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerExit(GameObject& /*other*/) {}
    virtual void onCollisionEnter(GameObject& /*other*/) {}

  private:
    friend class GameObject;
    friend class World;

    GameObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    bool m_destroyRequested = false;
    bool m_enableNotified = false;       // onEnable ran and onDisable has not yet
    bool m_noUpdate = false;             // its class has no update of its own
    bool m_noLateUpdate = false;         // nor a lateUpdate
    size_t m_updateSlot = SIZE_MAX;      // in its list of components that may update
    size_t m_lateUpdateSlot = SIZE_MAX;  // and of those that may late-update
};

}  // namespace engine
