// The level's zones: the finish on every level's destination, and on the first leg (before the
// passenger, while the car is still tagged "Player") a score sphere or a roadworks pit that
// ends the run for a driver who hugs the kerb.
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/primitive.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "game/level/course_zones.h"
#include "game/level/finish_zones.h"
#include "scenes/content/physics_layers.h"
#include "scenes/level_scene_parts.h"

namespace scenes::level_scene {
namespace {

constexpr glm::vec4 kRed{0.85f, 0.1f, 0.08f, 1};
constexpr glm::vec4 kWhite{0.96f, 0.96f, 0.94f, 1};
constexpr glm::vec4 kWorksYellow{1.0f, 0.78f, 0.05f, 1};
constexpr glm::vec4 kCone{1.0f, 0.45f, 0.05f, 1};
constexpr glm::vec4 kPit{0.22f, 0.16f, 0.1f, 1};
constexpr glm::vec4 kFinishGreen{0.35f, 1.0f, 0.5f, 1};

// Looks only: no collider, so neither the car nor the traffic is stopped by them.
engine::GameObject& look(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                         glm::vec3 size, glm::vec4 color,
                         engine::MeshShape shape = engine::MeshShape::Box) {
    return engine::addPrimitive(parent, name, shape, at, size, color).gameObject();
}

engine::BoxCollider& boxTrigger(engine::GameObject& zone, glm::vec3 centre, glm::vec3 size) {
    zone.setLayer(content::layers::kZones);
    auto& trigger = zone.addComponent<engine::BoxCollider>();
    trigger.center = centre;
    trigger.size = size;
    trigger.setTrigger(true);
    return trigger;
}

}  // namespace

void buildFinishZone(engine::GameObject& finish) {
    finish.addComponent<game::FinishLine>();
    boxTrigger(finish, {0, 2.0f, 0}, {kFinishSize, 4.0f, kFinishSize});
    // A kerb of red and white stones round the pad, and a column of light that shows over the
    // roofs from across the city.
    const float half = kFinishSize * 0.5f;
    constexpr int kStones = 10;
    const float stone = kFinishSize / kStones;
    for (int k = 0; k < kStones; ++k) {
        const float along = -half + stone * (static_cast<float>(k) + 0.5f);
        const glm::vec4 color = k % 2 == 0 ? kRed : kWhite;
        for (const float side : {-half, half}) {
            look(finish, "Kerb", {along, 0.06f, side}, {stone, 0.12f, 0.5f}, color);
            look(finish, "Kerb", {side, 0.06f, along}, {0.5f, 0.12f, stone}, color);
        }
    }
    look(finish, "Pad", {0, 0.02f, 0}, {kFinishSize - 0.5f, 0.02f, kFinishSize - 0.5f},
         {0.2f, 0.45f, 0.25f, 1});
    look(finish, "LightColumn", {0, 25.0f, 0}, {1.2f, 50.0f, 1.2f}, kFinishGreen,
         engine::MeshShape::Cylinder);
    look(finish, "Lamp", {0, 50.5f, 0}, glm::vec3{3.0f}, kWhite, engine::MeshShape::Sphere);
}

void buildScoreSphere(engine::GameObject& level, glm::vec3 at) {
    auto& sphere = level.createChild("ScoreSphere");
    sphere.transform().setPosition(at);
    sphere.setLayer(content::layers::kZones);
    auto& volume = sphere.addComponent<engine::SphereCollider>();
    volume.radius = kSphereRadius;
    volume.setTrigger(true);
    sphere.addComponent<game::SphereDetect>();
    look(sphere, "Glow", {0, 0, 0}, glm::vec3{kSphereRadius * 1.6f}, kWorksYellow,
         engine::MeshShape::Sphere);
}

void buildRoadworks(engine::GameObject& level, glm::vec3 centre) {
    auto& works = level.createChild("Roadworks");
    works.transform().setPosition(centre);
    boxTrigger(works, {0, 1.0f, 0}, {kWorksWidth, 2.0f, kWorksLength});
    works.addComponent<game::Failurecollider>();
    const float halfWidth = kWorksWidth * 0.5f;
    const float halfLength = kWorksLength * 0.5f;
    look(works, "Pit", {0, 0.015f, 0}, {kWorksWidth, 0.01f, kWorksLength}, kPit);
    // Striped barriers across both ends, cones along the lane side.
    for (const float end : {-halfLength, halfLength}) {
        for (int k = 0; k < 4; ++k) {
            const float x = -halfWidth + kWorksWidth * (static_cast<float>(k) + 0.5f) / 4.0f;
            look(works, "Barrier", {x, 0.9f, end}, {kWorksWidth / 4.0f, 0.35f, 0.12f},
                 k % 2 == 0 ? kRed : kWhite);
        }
        for (const float x : {-halfWidth, halfWidth})
            look(works, "BarrierLeg", {x, 0.45f, end}, {0.1f, 0.9f, 0.1f}, kWhite);
    }
    for (float z = -halfLength + 1.0f; z < halfLength; z += 2.0f) {
        look(works, "Cone", {-halfWidth - 0.2f, 0.35f, z}, {0.35f, 0.7f, 0.35f}, kCone,
             engine::MeshShape::Cylinder);
    }
    // The sign stands on the pavement before the works, facing the driver.
    look(works, "SignPole", {halfWidth + 1.5f, 1.2f, -halfLength - 3.0f}, {0.12f, 2.4f, 0.12f},
         {0.3f, 0.32f, 0.35f, 1});
    look(works, "Sign", {halfWidth + 1.5f, 2.6f, -halfLength - 3.0f}, {1.2f, 1.0f, 0.08f},
         kWorksYellow);
    look(works, "SignMark", {halfWidth + 1.5f, 2.6f, -halfLength - 3.05f}, {0.5f, 0.5f, 0.02f},
         {0.1f, 0.1f, 0.1f, 1});
}

}  // namespace scenes::level_scene
