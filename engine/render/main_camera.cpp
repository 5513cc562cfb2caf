#include "engine/render/main_camera.h"

namespace engine {

Camera* mainCamera(const World& world) {
    for (GameObject* object : world.findAllWithTag("MainCamera")) {
        for (Camera* camera : object->getComponents<Camera>()) {
            if (camera->enabled()) return camera;
        }
    }
    return nullptr;
}

}  // namespace engine
