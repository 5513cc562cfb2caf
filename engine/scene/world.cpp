/*
 * Holds the active scene, the persistent scene and a scene being built, and takes their components
 * through waking, enabling, starting, per-frame steps and destruction. Callbacks may add, disable
 * or destroy almost anything, so the loops run by index, lists get holes instead of shrinking, and
 * destruction in live scenes and scene changes wait for endFrame. That phase destroys what was
 * requested, closes the holes, advances an asynchronous load and finally performs a pending direct
 * load. A component's flags record how far it has come, so that each callback is sent only when it
 * is due.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string lowerCase(std::string_view text) {
    std::string lowered(text);
    // tolower is undefined for negative values other than EOF, which a plain char can hold, so
    // each byte goes through unsigned char.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Parents come before their children in the result, and an inactive object ends its branch.
void collectActive(GameObject& object, std::vector<GameObject*>& out) {
    if (!object.activeInHierarchy()) return;
    out.push_back(&object);
    for (const auto& child : object.children()) collectActive(*child, out);
}

void collectAll(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.children()) collectAll(*child, out);
}

// Leaves a hole rather than erasing, so that a loop going through the list by index keeps its
// place.
template <class T>
void nullOut(std::vector<T*>& list, const T* item) {
    std::replace(list.begin(), list.end(), const_cast<T*>(item), static_cast<T*>(nullptr));
}

}  // namespace

World::World() : World(Options{}) {}

World::World(Options options)
    : m_deviceClock(options.clockStart ? DeviceClock{*options.clockStart} : DeviceClock{}),
      m_random(options.seed),
      m_persistentScene(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {
    // It is still empty, so there is nothing for activateScene to wake.
    m_persistentScene->m_live = true;
}

World::~World() {
    // Objects go first, while the scheduler and the lists they unregister from still exist.
    m_asyncScene.reset();
    if (m_activeScene) teardownScene(*m_activeScene);
    m_activeScene.reset();
    teardownScene(*m_persistentScene);
    m_persistentScene.reset();
    destroySystems();
}

// The counter is shared by all worlds, so a slot number means the same in each of them.
std::size_t World::nextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void World::install(std::size_t slot, std::unique_ptr<WorldSystem> system) {
    // Slots may be installed in any order: slot 3 in an empty table makes four entries, the first
    // three null.
    if (slot >= m_systems.size()) m_systems.resize(slot + 1, nullptr);
    if (WorldSystem* replaced = m_systems[slot]) {
        std::erase_if(m_systemsInOrder, [&](const auto& kept) { return kept.get() == replaced; });
    }
    m_systems[slot] = system.get();
    // A replacement goes to the end of the order, whatever place the old system had, and so is
    // destroyed before those added earlier.
    m_systemsInOrder.push_back(std::move(system));
}

void World::destroySystems() {
    // Last added first; each leaves the lookup before it goes, so a system that asks for
    // another while it is destroyed finds only those still alive.
    while (!m_systemsInOrder.empty()) {
        std::unique_ptr<WorldSystem> last = std::move(m_systemsInOrder.back());
        m_systemsInOrder.pop_back();
        std::replace(m_systems.begin(), m_systems.end(), static_cast<WorldSystem*>(last.get()),
                     static_cast<WorldSystem*>(nullptr));
        last.reset();
    }
}

// ---- scenes -------------------------------------------------------------------------------

void World::registerScene(std::string name, SceneBuilder builder) {
    // The key is made before the name is moved away. Names differing only in case share a key, so
    // the later registration replaces the earlier.
    std::string key = lowerCase(name);
    m_builders[key] = {std::move(name), std::move(builder)};
}

std::optional<std::string> World::registeredSceneName(std::string_view name) const {
    auto found = m_builders.find(lowerCase(name));
    if (found == m_builders.end()) return std::nullopt;
    return found->second.first;
}

std::vector<std::string> World::registeredScenes() const {
    std::vector<std::string> names;
    for (const auto& [key, entry] : m_builders) names.push_back(entry.first);
    return names;
}

bool World::loadScene(std::string_view name) {
    auto canonical = registeredSceneName(name);
    if (!canonical) {
        log().warning("scene", "cannot load unknown scene \"" + std::string(name) + "\"");
        return false;
    }
    // The direct load wins over an asynchronous one. The flag is only acted on in
    // advanceAsyncLoad, which endFrame calls just before it performs the pending load.
    if (m_asyncLoad) m_asyncLoad->cancelled = true;
    m_pendingLoad = *canonical;
    return true;
}

std::shared_ptr<const AsyncSceneLoad> World::loadSceneAsync(std::string_view name) {
    auto canonical = registeredSceneName(name);
    if (!canonical) {
        log().warning("scene", "cannot load unknown scene \"" + std::string(name) + "\"");
        return nullptr;
    }
    if (m_asyncLoad) m_asyncLoad->cancelled = true;
    m_pendingLoad.reset();
    m_asyncLoad = std::make_shared<AsyncSceneLoad>();
    m_asyncLoad->sceneName = *canonical;
    return m_asyncLoad;
}

std::optional<std::string> World::pendingSceneLoad() const {
    if (m_pendingLoad) return m_pendingLoad;
    if (m_asyncLoad && !m_asyncLoad->cancelled) return m_asyncLoad->sceneName;
    return std::nullopt;
}

// The active scene comes first, so searches prefer its objects to persistent ones. A scene still
// being built is not listed, and its objects cannot be found yet.
std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> scenes;
    if (m_activeScene) scenes.push_back(m_activeScene.get());
    scenes.push_back(m_persistentScene.get());
    return scenes;
}

void World::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    Scene& from = root->scene();
    if (&from == m_persistentScene.get()) return;
    auto found = std::find_if(from.m_roots.begin(), from.m_roots.end(),
                              [&](auto& r) { return r.get() == root; });
    if (found == from.m_roots.end()) return;
    // The whole tree moves, since only roots are owned by a scene. Ownership goes across first;
    // the erase then removes just the emptied pointer.
    m_persistentScene->m_roots.push_back(std::move(*found));
    from.m_roots.erase(found);
    root->setSceneRecursive(*m_persistentScene);
    // An object built in a scene that is not live yet wakes with the persistent scene's rules.
    if (!from.isLive()) {
        std::vector<GameObject*> objects;
        collectActive(*root, objects);
        objectsActivated(objects);
    }
}

// The name must be registered, as at() throws otherwise; the load functions store only names that
// registeredSceneName has found.
std::unique_ptr<Scene> World::buildScene(const std::string& name, bool firstStepOnly) {
    const auto& [canonical, builder] = m_builders.at(lowerCase(name));
    auto scene = std::make_unique<Scene>(*this, canonical);
    builder(*scene);
    // The builder itself counts as the first step, so progress is above zero as soon as it has
    // run.
    scene->m_buildStepsDone = 1;
    if (!firstStepOnly) {
        while (scene->runNextBuildStep()) {
        }
    }
    return scene;
}

void World::activateScene(Scene& scene) {
    scene.m_live = true;
    std::vector<GameObject*> objects;
    for (const auto& root : scene.roots()) collectActive(*root, objects);
    objectsActivated(objects);
}

// In a live scene, onDisable reaches every active object before the first onDestroy, and all of
// these run while the whole scene still exists. A scene that never went live is dropped without
// callbacks.
void World::teardownScene(Scene& scene) {
    std::vector<GameObject*> active;
    std::vector<GameObject*> all;
    for (const auto& root : scene.roots()) {
        collectActive(*root, active);
        collectAll(*root, all);
    }
    if (scene.isLive()) {
        objectsDeactivated(active);
        for (GameObject* object : all) {
            for (size_t i = 0; i < object->m_components.size(); ++i) {
                Component& component = *object->m_components[i];
                if (component.m_awake) component.onDestroy();
            }
        }
    }
    // Cleared before the objects go, so that changes made by their destructors meet the live
    // checks and wake nothing.
    scene.m_live = false;
    scene.m_roots.clear();
}

void World::replaceActiveScene(std::unique_ptr<Scene> next) {
    if (m_activeScene) teardownScene(*m_activeScene);
    // The new scene is in place before it is activated, so that awake and onEnable can already
    // find its objects.
    m_activeScene = std::move(next);
    ++m_sceneLoads;
    log().info("scene", "loaded scene \"" + m_activeScene->name() + "\"");
    activateScene(*m_activeScene);
}

void World::advanceAsyncLoad() {
    if (!m_asyncLoad) return;
    if (m_asyncLoad->cancelled) {
        m_asyncLoad.reset();
        m_asyncScene.reset();
        return;
    }
    // Frame of the request: the builder. Each frame after: one queued step. The frame after the
    // last step: report done. The frame after that: replace, so that the loading screen sees
    // the finished load for one whole frame. Building stays on the game thread: builders touch
    // objects, and a deterministic frame on which a load completes keeps headless runs
    // repeatable.
    if (!m_asyncScene) {
        m_asyncScene = buildScene(m_asyncLoad->sceneName, true);
    } else if (!m_asyncScene->runNextBuildStep()) {
        if (!m_asyncLoad->isDone) {
            m_asyncLoad->progress = 1.0f;
            m_asyncLoad->isDone = true;
        } else {
            // Taken out of the member first: a component waking in the new scene may request
            // another load, which must neither cancel this finished one nor be lost.
            auto finished = std::move(m_asyncLoad);
            replaceActiveScene(std::move(m_asyncScene));
        }
        return;
    }
    // With one step done and three left this gives 0.9 * 1 / 4 = 0.225. It reaches 0.9 after the
    // last step; 1 is kept for the done report.
    const int done = m_asyncScene->buildStepsDone();
    m_asyncLoad->progress =
        0.9f * static_cast<float>(done) / static_cast<float>(done + m_asyncScene->buildStepsLeft());
}

// ---- finding --------------------------------------------------------------------------------

void World::forEachObject(const std::function<void(GameObject&)>& visit,
                          bool includeInactive) const {
    for (Scene* scene : loadedScenes()) {
        scene->forEachObject([&](GameObject& object) {
            if (includeInactive || object.activeInHierarchy()) visit(object);
        });
    }
}

GameObject* World::find(std::string_view nameOrPath) const {
    // A path is tried in each scene in turn, and an inactive match in the first does not end the
    // search. A plain name must match exactly, case included.
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (Scene* scene : loadedScenes()) {
            GameObject* found = scene->findPath(nameOrPath);
            if (found && found->activeInHierarchy()) return found;
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    // The visit cannot be stopped early, so it runs through all objects and keeps the first match.
    forEachObject(
        [&](GameObject& object) {
            if (!found && object.name() == nameOrPath) found = &object;
        },
        false);
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& object) {
            if (!found && object.tag() == tag) found = &object;
        },
        false);
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    forEachObject(
        [&](GameObject& object) {
            if (object.tag() == tag) found.push_back(&object);
        },
        false);
    return found;
}

// ---- lifecycle ----------------------------------------------------------------------------

void World::wake(Component& component) {
    // Set before awake() runs, so that code called from it cannot wake the component twice. It
    // later decides whether onDestroy is due: a component that never woke gets none.
    component.m_awake = true;
    component.m_updateSlot = m_updaters.list.size();
    m_updaters.list.push_back(&component);
    component.m_lateUpdateSlot = m_lateUpdaters.list.size();
    m_lateUpdaters.list.push_back(&component);
    component.awake();
}

void World::enableCallbacks(Component& component) {
    // The flag pairs the callbacks: no second onEnable without an onDisable between them, and no
    // onDisable without an onEnable before it.
    if (component.m_enableNotified) return;
    component.m_enableNotified = true;
    component.onEnable();
    // Being enabled, disabled and enabled again before the first start queues it twice; runStarts
    // skips the second entry because m_started is set by then.
    if (!component.m_started) m_startQueue.push_back(&component);
}

void World::disableCallbacks(Component& component) {
    if (!component.m_enableNotified) return;
    component.m_enableNotified = false;
    component.onDisable();
}

void World::objectsActivated(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects) {
        // Checked again for each object, because a callback of an earlier one may have deactivated
        // it since the list was collected.
        if (!object->scene().isLive() || !object->activeInHierarchy()) continue;
        // Index loops: awake and onEnable may add components or objects.
        for (size_t i = 0; i < object->m_components.size(); ++i) {
            Component& component = *object->m_components[i];
            if (!component.m_awake) wake(component);
        }
        // A second loop, so that all components on the object are awake before any of them gets
        // onEnable.
        for (size_t i = 0; i < object->m_components.size() && object->activeInHierarchy(); ++i) {
            Component& component = *object->m_components[i];
            if (component.m_enabled && component.m_awake) enableCallbacks(component);
        }
    }
}

// Expects the objects that were active until now, as their activity is not checked here. Sequences
// are cancelled even for disabled components, while delayed calls are left alone.
void World::objectsDeactivated(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects) {
        if (!object->scene().isLive()) continue;
        for (size_t i = 0; i < object->m_components.size(); ++i) {
            Component& component = *object->m_components[i];
            if (!component.m_awake) continue;
            disableCallbacks(component);
            m_scheduler.cancelSequences(component);
        }
    }
}

void World::componentAttached(Component& component) {
    GameObject& object = component.gameObject();
    if (!object.scene().isLive() || !object.activeInHierarchy()) return;
    wake(component);
    // Asked again because awake() may have deactivated the object.
    if (component.m_enabled && object.activeInHierarchy()) enableCallbacks(component);
}

// Nothing is sent while the object is inactive; objectsActivated reads m_enabled when it becomes
// active. Sequences are not cancelled here.
void World::componentEnabledChanged(Component& component) {
    GameObject& object = component.gameObject();
    if (!object.scene().isLive() || !object.activeInHierarchy() || !component.m_awake) return;
    if (component.m_enabled) {
        enableCallbacks(component);
    } else {
        disableCallbacks(component);
    }
}

// In a live scene the object stays whole until endFrame, so pointers to it hold for the rest of
// the frame's callbacks. In a scene that is not live it is gone on return.
void World::requestDestroy(GameObject& object) {
    if (!object.scene().isLive()) {
        destroyNow(object);
        return;
    }
    m_destroyObjects.push_back(&object);
}

void World::requestDestroy(Component& component) {
    if (!component.gameObject().scene().isLive()) {
        destroyNow(component);
        return;
    }
    m_destroyComponents.push_back(&component);
}

// All callbacks run before anything is freed, so onDestroy can still reach the rest of the
// subtree. Erasing the object from its siblings then frees it and its children.
void World::destroyNow(GameObject& object) {
    std::vector<GameObject*> active;
    std::vector<GameObject*> all;
    collectActive(object, active);
    collectAll(object, all);
    objectsDeactivated(active);
    for (GameObject* each : all) {
        for (size_t i = 0; i < each->m_components.size(); ++i) {
            Component& component = *each->m_components[i];
            if (component.m_awake) component.onDestroy();
        }
    }
    auto& siblings = object.siblings();
    auto found =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& s) { return s.get() == &object; });
    if (found != siblings.end()) siblings.erase(found);
}

void World::destroyNow(Component& component) {
    if (component.m_awake) {
        disableCallbacks(component);
        component.onDestroy();
    }
    component.releaseHandle();
    auto& list = component.gameObject().m_components;
    auto found =
        std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
    // Fetched before the erase, after which the component can no longer be asked for its object.
    GameObject& object = component.gameObject();
    object.forgetLookups();
    if (found != list.end()) list.erase(found);
    object.forgetLookups();
}

void World::forgetComponent(Component& component) {
    for (auto [steppers, slot] : {std::pair{&m_updaters, &Component::m_updateSlot},
                                  std::pair{&m_lateUpdaters, &Component::m_lateUpdateSlot}}) {
        // The stored slot saves a search through the list. It is compared with the entry there,
        // because a component that never woke or has left the list owns no slot.
        const size_t at = component.*slot;
        if (at < steppers->list.size() && steppers->list[at] == &component) {
            steppers->list[at] = nullptr;
            steppers->holes = true;
        }
    }
    nullOut(m_startQueue, &component);
    nullOut(m_destroyComponents, &component);
}

void World::forgetObject(GameObject& object) {
    nullOut(m_destroyObjects, &object);
}

// ---- frame phases ---------------------------------------------------------------------------

void World::runStarts() {
    // Components queued by a start() called here lie beyond the snapshot and wait for the next
    // call.
    const size_t snapshot = m_startQueue.size();
    for (size_t i = 0; i < snapshot; ++i) {
        Component* component = m_startQueue[i];
        m_startQueue[i] = nullptr;
        // One that is inactive now is simply dropped: m_started is still false, so enableCallbacks
        // queues it again when it is next enabled.
        if (!component || component->m_started || !component->isActiveAndEnabled()) continue;
        component->m_started = true;
        component->start();
    }
    m_startQueue.erase(m_startQueue.begin(), m_startQueue.begin() + static_cast<long>(snapshot));
}

void World::runPerFrame(Steppers& steppers, void (Component::*step)(), bool Component::*hasNone,
                        size_t Component::*slot) {
    // Components woken during the pass are appended beyond the snapshot and get their first step
    // in a later pass. Those not started yet are passed over but stay listed.
    const size_t snapshot = steppers.list.size();
    for (size_t i = 0; i < snapshot; ++i) {
        Component* component = steppers.list[i];
        if (!component) continue;
        if (!(component->*hasNone) && component->m_started && component->isActiveAndEnabled()) {
            (component->*step)();
        }
        // The base class's empty step marks a class without one: it leaves the list for good.
        if (steppers.list[i] == component && component->*hasNone) {
            // Reached only while the entry still names the component: a step may have destroyed
            // it, and its flag must not be read then.
            steppers.list[i] = nullptr;
            // An index no list reaches, so forgetComponent finds nothing to clear.
            component->*slot = SIZE_MAX;
            steppers.holes = true;
        }
    }
}

void World::compact(Steppers& steppers, size_t Component::*slot) {
    if (!steppers.holes) return;
    // The order of the rest is kept, but their places shift: in [a, null, b], b moves from 2 to 1,
    // so the slots are written anew. This must not happen during runPerFrame, which counts on
    // fixed places.
    std::erase(steppers.list, nullptr);
    for (size_t i = 0; i < steppers.list.size(); ++i) steppers.list[i]->*slot = i;
    steppers.holes = false;
}

void World::runUpdates() {
    runPerFrame(m_updaters, &Component::update, &Component::m_noUpdate, &Component::m_updateSlot);
}

void World::runLateUpdates() {
    runPerFrame(m_lateUpdaters, &Component::lateUpdate, &Component::m_noLateUpdate,
                &Component::m_lateUpdateSlot);
}

void World::endFrame() {
    // onDestroy may ask for more destruction; keep going until nothing is left.
    while (!m_destroyComponents.empty() || !m_destroyObjects.empty()) {
        // Taken out whole, so that requests made by onDestroy gather in a fresh list for the next
        // round.
        auto components = std::exchange(m_destroyComponents, {});
        for (Component* component : components) {
            if (component) destroyNow(*component);
        }
        auto objects = std::exchange(m_destroyObjects, {});
        for (size_t i = 0; i < objects.size(); ++i) {
            GameObject* object = objects[i];
            if (!object) continue;
            // Destroying a parent destroys its children; forget those still listed.
            for (size_t j = i + 1; j < objects.size(); ++j) {
                if (objects[j] && objects[j]->isDescendantOf(*object)) objects[j] = nullptr;
            }
            object->m_destroyRequested = false;  // no longer listed
            destroyNow(*object);
        }
    }

    // A city holds thousands of live components: the lists compact only when some have gone.
    compact(m_updaters, &Component::m_updateSlot);
    compact(m_lateUpdaters, &Component::m_lateUpdateSlot);
    std::erase(m_startQueue, nullptr);

    // Runs after the destruction above, so a scene change does not meet objects still waiting to
    // be destroyed.
    advanceAsyncLoad();
    if (m_pendingLoad) {
        // Emptied before the scene is built, so that a load requested while the new scene wakes is
        // kept for the next endFrame.
        const std::string name = *std::exchange(m_pendingLoad, std::nullopt);
        replaceActiveScene(buildScene(name));
    }
}

}  // namespace engine
