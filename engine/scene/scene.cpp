/*
 * Owns the root objects, resolves slash-separated paths through the tree and walks it depth first,
 * parents before children. It also runs queued build steps one per call, so the caller decides how
 * the work is spread out.
 */
#include "engine/scene/scene.h"

#include <charconv>

#include "engine/scene/game_object.h"

namespace engine {

Scene::Scene(World& world, std::string name) : m_world(world), m_name(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name) {
    m_roots.push_back(std::make_unique<GameObject>(*this, nullptr, std::move(name)));
    return *m_roots.back();
}

// Empty parts are dropped, so "/A//B/" gives "A" and "B". The parts are views into the caller's
// text and must not outlive it.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

GameObject* childBySegment(const std::vector<std::unique_ptr<GameObject>>& siblings,
                           std::string_view segment) {
    if (segment.size() > 1 && segment.front() == '#') {
        size_t index = 0;
        const auto* end = segment.data() + segment.size();
        const auto result = std::from_chars(segment.data() + 1, end, index);
        // Only a fully numeric tail counts as an index: "#2" is the third sibling, while "#2x" is
        // tried as a name. An index past the end gives nullptr without trying names.
        if (result.ec == std::errc{} && result.ptr == end) {
            return index < siblings.size() ? siblings[index].get() : nullptr;
        }
    }
    for (const auto& sibling : siblings) {
        if (sibling->name() == segment) return sibling.get();
    }
    return nullptr;
}

GameObject* Scene::findPath(std::string_view path) const {
    const auto parts = splitPath(path);
    if (parts.empty()) return nullptr;
    GameObject* at = childBySegment(m_roots, parts.front());
    for (size_t i = 1; at && i < parts.size(); ++i) at = childBySegment(at->children(), parts[i]);
    return at;
}

namespace {

void visitSubtree(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    // Index loop: a visitor may add children.
    for (size_t i = 0; i < object.childCount(); ++i) visitSubtree(*object.child(i), visit);
}

}  // namespace

bool Scene::runNextBuildStep() {
    if (m_buildSteps.empty()) return false;
    // The step leaves the queue before it runs, so it can change the queue without disturbing
    // itself.
    auto step = std::move(m_buildSteps.front());
    m_buildSteps.pop_front();
    step(*this);
    ++m_buildStepsDone;
    return true;
}

void Scene::forEachObject(const std::function<void(GameObject&)>& visit) const {
    // Indexed like the subtree walk, so roots added by a visitor are visited too.
    for (size_t i = 0; i < m_roots.size(); ++i) visitSubtree(*m_roots[i], visit);
}

}  // namespace engine
