#include "game/guidance/walker_spawner.h"

#include <string>

#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "engine/render/primitive.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/guidance/stroller.h"

namespace game {

namespace {

engine::GameObject& part(engine::GameObject& parent, const char* name, glm::vec3 at, glm::vec3 size,
                         engine::MeshShape shape, glm::vec4 color) {
    return engine::addPrimitive(parent, name, shape, at, size, color).gameObject();
}

// A limb hangs from a pivot at its shoulder or hip, so that turning the pivot swings it.
engine::GameObject& limb(engine::GameObject& body, const char* name, glm::vec3 pivot,
                         glm::vec3 size, glm::vec4 color) {
    auto& joint = body.createChild(name);
    joint.transform().setLocalPosition(pivot);
    part(joint, "Mesh", {0, -size.y * 0.5f, 0}, size, engine::MeshShape::Box, color);
    return joint;
}

}  // namespace

void WalkerSpawner::start() {
    if (rounds.empty()) return;
    engine::Random random(seed);
    for (int i = 0; i < count; ++i) {
        const auto& round =
            rounds[static_cast<size_t>(random.range(0, static_cast<int>(rounds.size())))];
        if (round.empty()) continue;
        const size_t from = static_cast<size_t>(random.range(0, static_cast<int>(round.size())));
        const glm::vec4 shirt = shirts[random.range(0, 6)];
        const glm::vec4 legs = trousers[random.range(0, 4)];
        const glm::vec4 skin = skins[random.range(0, 4)];
        const float height = random.range(0.9f, 1.08f);  // of a 1.75 m grown-up
        const bool skirt = random.range(0, 4) == 0;

        // Roots of the scene: a walker moves every frame, and under a parent each move would
        // pass through the parent's inverse.
        auto& walker = gameObject().scene().createObject("Walker[" + std::to_string(i) + "]");
        // Somewhere along the way to its next goal, so that two on one round do not overlap.
        const glm::vec3 onTo = round[(from + 1) % round.size()];
        walker.transform().setPosition(round[from] +
                                       (onTo - round[from]) * random.range(0.0f, 0.9f));
        walker.transform().setLocalScale(glm::vec3{height});
        part(walker, "Body", {0, 1.2f, 0}, {0.42f, 0.6f, 0.24f}, engine::MeshShape::Box, shirt);
        part(walker, "Head", {0, 1.63f, 0}, glm::vec3{0.24f}, engine::MeshShape::Sphere, skin);
        auto& leftArm = limb(walker, "LeftArm", {-0.27f, 1.47f, 0}, {0.1f, 0.58f, 0.12f}, shirt);
        auto& rightArm = limb(walker, "RightArm", {0.27f, 1.47f, 0}, {0.1f, 0.58f, 0.12f}, shirt);
        auto& leftLeg = limb(walker, "LeftLeg", {-0.11f, 0.9f, 0}, {0.15f, 0.9f, 0.16f}, legs);
        auto& rightLeg = limb(walker, "RightLeg", {0.11f, 0.9f, 0}, {0.15f, 0.9f, 0.16f}, legs);
        if (skirt) {
            part(walker, "Skirt", {0, 0.78f, 0}, {0.46f, 0.34f, 0.3f}, engine::MeshShape::Box,
                 shirt * glm::vec4{0.6f, 0.6f, 0.6f, 1});
        }

        auto& agent = walker.addComponent<engine::NavAgent>();
        agent.speed = random.range(1.1f, 1.6f);  // people's walking pace
        // Right to the corner: stopping short of one would cut the next leg across the lots.
        agent.stoppingDistance = 0.05f;
        auto& stroll = walker.addComponent<Stroller>();
        stroll.goals = round;
        stroll.next = (from + 1) % round.size();
        stroll.leftArm = &leftArm;
        stroll.rightArm = &rightArm;
        stroll.leftLeg = &leftLeg;
        stroll.rightLeg = &rightLeg;
    }
}

}  // namespace game
