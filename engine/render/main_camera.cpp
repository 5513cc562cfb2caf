/*
 * Picks cameras by querying the world afresh on each call, with no cached state. The main camera
 * is found by tag, whereas the main view is found by searching the sorted draw order from its end.
 */
#include "engine/render/main_camera.h"

#include <algorithm>

namespace engine {

Camera* mainCamera(const World& world) {
    for (GameObject* object : world.findAllWithTag("MainCamera")) {
        for (Camera* camera : object->getComponents<Camera>()) {
            if (camera->enabled()) return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> camerasInDrawOrder(const World& world) {
    std::vector<Camera*> cameras;
    world.forEachObject(
        [&](GameObject& object) {
            for (Camera* camera : object.getComponents<Camera>()) {
                if (camera->enabled()) cameras.push_back(camera);
            }
        },
        false);
    // The sort must be stable to keep equal depths in the order the world was walked.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Camera* mainViewCamera(const World& world) {
    const auto cameras = camerasInDrawOrder(world);
    const auto fullScreen = std::find_if(cameras.rbegin(), cameras.rend(), [](const Camera* c) {
        const glm::vec4& v = c->viewport;
        // Viewport (0, 0, 1, 1) passes; (0.75, 0, 0.25, 1) fails because its left edge is above 0.
        return v.x <= 0.0f && v.y <= 0.0f && v.x + v.z >= 1.0f && v.y + v.w >= 1.0f;
    });
    return fullScreen == cameras.rend() ? nullptr : *fullScreen;
}

}  // namespace engine
