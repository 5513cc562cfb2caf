/*
 * Assembles a person from primitive shapes and animates its walk by rotating the limb pivots.
 * buildPerson returns those pivots, and Gait needs them in its limbs field, as it does not look
 * for them itself. Each update Gait turns speed into distance walked and distance into a swing
 * angle, so the steps keep pace with the movement.
 */
#include "game/guidance/person_body.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/nav_agent.h"
#include "engine/render/primitive.h"
#include "engine/render/render_components.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

namespace {

// Metres from one step of the same foot to the next.
constexpr float kStrideLength = 1.4f;

engine::GameObject& part(engine::GameObject& parent, const char* name, glm::vec3 at, glm::vec3 size,
                         engine::MeshShape shape, glm::vec4 color) {
    return engine::addPrimitive(parent, name, shape, at, size, color).gameObject();
}

// A limb hangs from a pivot at its shoulder or hip, so that turning the pivot swings it.
engine::GameObject& limb(engine::GameObject& body, const char* name, glm::vec3 pivot,
                         glm::vec3 size, glm::vec4 color) {
    auto& joint = body.createChild(name);
    joint.transform().setLocalPosition(pivot);
    // Centring the mesh half its length below the pivot puts its top end on the joint. A leg 0.9
    // long is centred at -0.45, so from a hip at 0.9 it reaches down to 0.
    part(joint, "Mesh", {0, -size.y * 0.5f, 0}, size, engine::MeshShape::Box, color);
    return joint;
}

}  // namespace

PersonLimbs buildPerson(engine::GameObject& root, const PersonLook& look) {
    // The measurements below are for a height of 1; scaling the root resizes parts and pivots
    // together, so the proportions hold.
    root.transform().setLocalScale(glm::vec3{look.height});
    part(root, "Body", {0, 1.2f, 0}, {0.42f, 0.6f, 0.24f}, engine::MeshShape::Box, look.shirt);
    part(root, "Head", {0, 1.63f, 0}, glm::vec3{0.24f}, engine::MeshShape::Sphere, look.skin);
    PersonLimbs limbs;
    limbs.leftArm = &limb(root, "LeftArm", {-0.27f, 1.47f, 0}, {0.1f, 0.58f, 0.12f}, look.shirt);
    limbs.rightArm = &limb(root, "RightArm", {0.27f, 1.47f, 0}, {0.1f, 0.58f, 0.12f}, look.shirt);
    limbs.leftLeg = &limb(root, "LeftLeg", {-0.11f, 0.9f, 0}, {0.15f, 0.9f, 0.16f}, look.legs);
    limbs.rightLeg = &limb(root, "RightLeg", {0.11f, 0.9f, 0}, {0.15f, 0.9f, 0.16f}, look.legs);
    if (look.skirt) {
        part(root, "Skirt", {0, 0.78f, 0}, {0.46f, 0.34f, 0.3f}, engine::MeshShape::Box,
             look.shirt * glm::vec4{0.6f, 0.6f, 0.6f, 1});
    }
    return limbs;
}

void swingLimbs(const PersonLimbs& limbs, float degrees) {
    const auto set = [](const engine::Ref<engine::GameObject>& pivot, float angle) {
        if (engine::GameObject* live = pivot.get()) {
            // This replaces the pivot's rotation instead of adding to it, so repeated calls do not
            // build up.
            live->transform().setLocalRotation(
                glm::angleAxis(glm::radians(angle), glm::vec3{1.0f, 0.0f, 0.0f}));
        }
    };
    set(limbs.leftArm, degrees);
    set(limbs.rightLeg, degrees);
    set(limbs.rightArm, -degrees);
    set(limbs.leftLeg, -degrees);
}

void Gait::update() {
    // A person without a nav agent (a cutscene's walker, moved along by its scene) swings by
    // how far it went since the last frame.
    const auto* agent = gameObject().getComponent<engine::NavAgent>();
    const glm::vec3 at = transform().position();
    const float dt = world().time().deltaTime();
    float speed = 0.0f;
    if (agent) {
        speed = glm::length(agent->velocity());
    } else if (m_lastPosition && dt > 0.0f) {
        // The first update has no earlier position and leaves the speed at 0, which avoids a false
        // leap. Only x and z count, so being raised or lowered does not make the legs swing.
        const glm::vec3 step = at - *m_lastPosition;
        speed = glm::length(glm::vec2{step.x, step.z}) / dt;
    }
    m_lastPosition = at;
    if (speed > 0.0f) {
        m_stride += speed * world().time().deltaTime();
        // One full swing takes one stride of 1.4 metres, as 6.2831853 is a full turn in radians.
        // At 0.35 metres the sine is 1 and the angle is swingDegrees; at 0.7 it is back at 0.
        swingLimbs(limbs, swingDegrees * std::sin(m_stride / kStrideLength * 6.2831853f));
    } else if (m_stride != 0.0f) {
        // Clearing the distance makes this branch run once per stop and starts the next walk from
        // straight limbs.
        m_stride = 0.0f;
        swingLimbs(limbs, 0.0f);
    }
}

}  // namespace game
