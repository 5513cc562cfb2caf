#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

/// A set of root objects loaded together and left together.
/// A scene being built is not live: its components wake only when the world makes it live.
class Scene {
  public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    World& world() const { return m_world; }
    bool isLive() const { return m_live; }

    /// A new active root object.
    GameObject& createObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }

    /// An object by a path of names from a root, "Root/Child/#2" ("#k" is the k-th child).
    /// Inactive objects are included; nullptr when absent.
    GameObject* findPath(std::string_view path) const;
    /// Visits every object, depth first in hierarchy order, inactive ones included.
    void forEachObject(const std::function<void(GameObject&)>& visit) const;

    /// Queues more building, for a builder whose scene is large: a background load runs one
    /// step a frame after the builder (and counts each in its progress), a direct load runs
    /// them all at once. Steps run in the order queued; a step may queue further steps.
    void addBuildStep(std::function<void(Scene&)> step) { m_buildSteps.push_back(std::move(step)); }
    /// Runs the next queued step; false when none was left.
    bool runNextBuildStep();
    /// Steps run so far (the builder itself counts as the first) and steps still queued.
    int buildStepsDone() const { return m_buildStepsDone; }
    int buildStepsLeft() const { return static_cast<int>(m_buildSteps.size()); }

  private:
    friend class World;
    friend class GameObject;

    World& m_world;
    std::string m_name;
    bool m_live = false;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    std::deque<std::function<void(Scene&)>> m_buildSteps;
    int m_buildStepsDone = 0;
};

/// Splits "a/b/c" into its names; empty names are dropped.
std::vector<std::string_view> splitPath(std::string_view path);
/// Child `segment` of a list of siblings: by name, or "#k" for the k-th.
GameObject* childBySegment(const std::vector<std::unique_ptr<GameObject>>& siblings,
                           std::string_view segment);

}  // namespace engine
