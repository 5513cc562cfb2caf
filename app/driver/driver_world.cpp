// Commands that measure where scene objects are, say which camera shows the world, and turn,
// show or hide objects.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "app/driver/driver.h"
#include "app/driver/object_lookup.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/main_camera.h"

namespace curbside {
namespace {

// Closer than this on the ground, two objects stand at the same spot and `angle` reads 0.
constexpr float kSameSpotMetres = 0.001f;
// A forward vector this short on the ground faces straight up or down.
constexpr float kVerticalForward = 1e-4f;

glm::vec2 onGround(glm::vec3 v) {
    return {v.x, v.z};
}

// Degrees from 0 to 180 between the object's heading and the way to `target`, on the ground.
Reply headingAngle(const engine::GameObject& object, glm::vec3 target) {
    const glm::vec2 facing = onGround(object.transform().forward());
    const glm::vec2 toTarget = onGround(target - object.transform().position());
    if (glm::length(facing) < kVerticalForward) {
        return Reply::failure(object.name() + " faces straight up or down");
    }
    if (glm::length(toTarget) < kSameSpotMetres) return Reply::of(0.0);
    // atan2 of the cross and dot products stays exact near 0 and 180 degrees, unlike acos.
    const float cross = facing.x * toTarget.y - facing.y * toTarget.x;
    const float dot = glm::dot(facing, toTarget);
    return Reply::of(tidy(glm::degrees(std::atan2(std::abs(cross), dot))));
}

}  // namespace

void Driver::addWorldCommands() {
    using engine::GameObject;
    // Both objects must exist; the first is named first in the error, as the tester wrote it.
    auto onTwoObjects = [this](const Args& args,
                               const std::function<Reply(GameObject&, GameObject&)>& query) {
        return onObject(args[0], [&](GameObject& object) {
            return onObject(args[1], [&](GameObject& other) { return query(object, other); });
        });
    };

    add("scale", 1, 1, "scale OBJ", [this](const Args& args) {
        return onObject(args[0], [](GameObject& object) {
            return Reply::of(vec3Json(object.transform().localScale()));
        });
    });
    add("distance", 2, 2, "distance OBJ OTHER", [onTwoObjects](const Args& args) {
        return onTwoObjects(args, [](GameObject& object, GameObject& other) {
            return Reply::of(
                tidy(glm::distance(object.transform().position(), other.transform().position())));
        });
    });
    add("angle", 2, 2, "angle OBJ OTHER", [onTwoObjects](const Args& args) {
        return onTwoObjects(args, [](GameObject& object, GameObject& other) {
            return headingAngle(object, other.transform().position());
        });
    });
    add("camera", 0, 0, "camera", [this](const Args&) {
        const engine::Camera* camera = engine::mainViewCamera(m_engine.world());
        if (!camera) return Reply::of(nullptr);
        const engine::Transform& view = camera->transform();
        return Reply::of(Json{{"object", camera->gameObject().name()},
                              {"pos", vec3Json(view.position())},
                              {"forward", vec3Json(view.forward())}});
    });
    add("turn", 2, 2, "turn OBJ DEGREES", [this](const Args& args) {
        // Past a few turns either way the angle only loses precision as a float.
        const auto degrees = parseNumber(args[1]);
        if (!degrees || std::abs(*degrees) > 36000.0) {
            return Reply::failure("turn takes degrees, at most 36000 either way, got " + args[1]);
        }
        return onObject(args[0], [&](GameObject& object) {
            // Seen from above (+Y) with +Z ahead, +X is on the right: a positive turn about +Y
            // swings the nose from +Z towards +X, clockwise.
            const glm::quat turn =
                glm::angleAxis(glm::radians(static_cast<float>(*degrees)), glm::vec3{0, 1, 0});
            const glm::quat rotation = glm::normalize(turn * object.transform().rotation());
            if (auto* body = object.getComponent<engine::Rigidbody>()) {
                body->teleport(object.transform().position(), rotation);
            } else {
                object.transform().setRotation(rotation);
            }
            return Reply::success();
        });
    });
    add("setactive", 2, 2, "setactive OBJ true|false", [this](const Args& args) {
        if (args[1] != "true" && args[1] != "false") {
            return Reply::failure("usage: setactive OBJ true|false");
        }
        return onObject(args[0], [&](GameObject& object) {
            object.setActive(args[1] == "true");
            return Reply::success();
        });
    });
}

}  // namespace curbside
