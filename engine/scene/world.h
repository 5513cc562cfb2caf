#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/device_clock.h"
#include "engine/core/frame_clock.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"

namespace engine {

/// Fills a new scene with its objects. Runs on the game thread; the scene is not live yet, so
/// no component wakes while it is being built.
using SceneBuilder = std::function<void(Scene&)>;

/// A scene being loaded in the background. Progress runs from 0 to 1: 0 until the builder has
/// run, then the share of the scene's build steps done so far times 0.9, and 1 once every step
/// is done (the next frame); the new scene replaces the current one at the end of the frame
/// after that, so that a loading screen sees the finished load for one whole frame.
struct AsyncSceneLoad {
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
    bool cancelled = false;  ///< a later load request replaced this one
};

/// A subsystem the world holds for the components of its scenes (audio, interface, save store).
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
};

/// Everything that lives during a run: the clocks, random numbers, the main-thread queue, the
/// scheduler, the registered and loaded scenes, and the bookkeeping of component lifecycles.
/// The frame loop (engine/app Engine) calls the phase functions below in its fixed order.
class World {
  public:
    struct Options {
        std::uint64_t seed = 1;
        /// Manual device clock starting here; the operating system's clock when empty.
        std::optional<LocalTime> clockStart;
    };

    World();
    explicit World(Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    FrameClock& time() { return m_time; }
    const FrameClock& time() const { return m_time; }
    DeviceClock& deviceClock() { return m_deviceClock; }
    Random& random() { return m_random; }
    MainThreadQueue& mainThread() { return m_mainThread; }
    Scheduler& scheduler() { return m_scheduler; }

    /// Systems are destroyed in the reverse of the order they were added, when the world goes:
    /// one that holds on to another (an ad network to its settings) is added after it and so
    /// goes before it. Adding a system of a type already there replaces it.
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        return adoptSystem(std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// Takes over a system made elsewhere (one that needs a factory, like the save store).
    template <class T>
    T& adoptSystem(std::unique_ptr<T> system) {
        T& added = *system;
        install(systemSlot<T>(), std::move(system));
        return added;
    }
    /// One array look-up: components ask for their systems many times a frame.
    template <class T>
    T* system() const {
        const std::size_t slot = systemSlot<T>();
        return slot < m_systems.size() ? static_cast<T*>(m_systems[slot]) : nullptr;
    }

    // ---- scenes -------------------------------------------------------------------------
    /// Registers a scene under `name`; lookups ignore letter case.
    void registerScene(std::string name, SceneBuilder builder);
    /// The registered spelling of a scene name given in any letter case.
    std::optional<std::string> registeredSceneName(std::string_view name) const;
    std::vector<std::string> registeredScenes() const;
    void setFirstScene(std::string name) { m_firstScene = std::move(name); }
    const std::string& firstScene() const { return m_firstScene; }

    /// Asks for `name` to replace the active scene at the end of the current frame (the last
    /// request of a frame wins). An unknown name is logged and ignored; returns whether known.
    bool loadScene(std::string_view name);
    /// Starts loading `name` in the background; nullptr (logged) when unknown.
    std::shared_ptr<const AsyncSceneLoad> loadSceneAsync(std::string_view name);
    /// The name of the load that will take effect at the end of this frame, if any.
    std::optional<std::string> pendingSceneLoad() const;

    Scene* activeScene() const { return m_activeScene.get(); }
    /// Goes up by one every time a scene replaces the active one (caches key on it).
    std::uint64_t sceneLoadCount() const { return m_sceneLoads; }
    /// Goes up whenever an object of this world changes its layer (caches by layer key on it).
    std::uint64_t layerChangeCount() const { return m_layerChanges.load(); }
    /// Holds the objects that survive scene loads.
    Scene& persistentScene() { return *m_persistentScene; }
    /// The active scene (when there is one), then the persistent one.
    std::vector<Scene*> loadedScenes() const;
    /// Moves `object`'s root to the persistent scene, where it survives every load.
    void dontDestroyOnLoad(GameObject& object);

    // ---- finding objects ------------------------------------------------------------------
    /// Visits the objects of every loaded scene in hierarchy order.
    void forEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const;
    /// The first active object with this name, or a path "Root/Child" from a root.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject(
            [&](GameObject& object) {
                if (!found) found = object.getComponent<T>();
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        forEachObject(
            [&](GameObject& object) {
                for (T* component : object.getComponents<T>()) found.push_back(component);
            },
            includeInactive);
        return found;
    }

    // ---- frame phases, in the loop's order --------------------------------------------------
    /// Start for every enabled component that has not started (those woken this frame wait).
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    /// Destroys what was asked to be destroyed, then applies a pending or finished scene load.
    void endFrame();

  private:
    friend class GameObject;
    friend class Component;

    // The awake components that may have a step of a phase, in waking order: one whose class
    // turns out to have none leaves it, so that a city of meshes and
    // colliders costs the frame nothing.
    struct Steppers {
        std::vector<Component*> list;  // null where one went
        bool holes = false;
    };
    void runPerFrame(Steppers& steppers, void (Component::*step)(), bool Component::*hasNone,
                     size_t Component::*slot);
    static void compact(Steppers& steppers, size_t Component::*slot);
    void activateScene(Scene& scene);
    void teardownScene(Scene& scene);
    void replaceActiveScene(std::unique_ptr<Scene> next);
    /// The scene with its builder run (its first step) and, unless `firstStepOnly`, every step
    /// it queued.
    std::unique_ptr<Scene> buildScene(const std::string& name, bool firstStepOnly = false);
    void advanceAsyncLoad();

    void wake(Component& component);
    void enableCallbacks(Component& component);
    void disableCallbacks(Component& component);
    void objectsActivated(const std::vector<GameObject*>& objects);
    void objectsDeactivated(const std::vector<GameObject*>& objects);
    void componentAttached(Component& component);
    void componentEnabledChanged(Component& component);
    void requestDestroy(GameObject& object);
    void requestDestroy(Component& component);
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    void forgetComponent(Component& component);
    void forgetObject(GameObject& object);

    FrameClock m_time;
    DeviceClock m_deviceClock;
    Random m_random;
    MainThreadQueue m_mainThread;
    Scheduler m_scheduler{m_time};
    /// Each system type's place in m_systems, the same in every world of the process.
    template <class T>
    static std::size_t systemSlot() {
        static const std::size_t slot = nextSystemSlot();
        return slot;
    }
    static std::size_t nextSystemSlot();
    void install(std::size_t slot, std::unique_ptr<WorldSystem> system);
    void destroySystems();

    std::vector<std::unique_ptr<WorldSystem>> m_systemsInOrder;  ///< as added
    std::vector<WorldSystem*> m_systems;                         ///< by systemSlot, null where none

    std::map<std::string, std::pair<std::string, SceneBuilder>> m_builders;  // by lower-case name
    std::string m_firstScene;
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_persistentScene;
    std::optional<std::string> m_pendingLoad;
    std::uint64_t m_sceneLoads = 0;
    std::atomic<std::uint64_t> m_layerChanges{0};  // scenes loading in the background count too
    std::shared_ptr<AsyncSceneLoad> m_asyncLoad;
    std::unique_ptr<Scene> m_asyncScene;  // built, waiting to replace the active scene

    Steppers m_updaters;
    Steppers m_lateUpdaters;
    std::vector<Component*> m_startQueue;  // enabled and not yet started; null when gone
    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
};

}  // namespace engine
