/*
 * Keeps each object's local pose and derives its world pose on demand. A setter stores the local
 * value and, if its bits changed, marks the cached world values here and below as stale. A getter
 * recomputes a stale value from the parent's, climbing as far as needed, then clears that value's
 * bit. World setters first convert into the parent's space and then go through the local setters.
 * Rotations are stored as quaternions; Euler angles are converted on the way in and out.
 */
#include "engine/scene/transform.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Bit for bit, so that a write of -0 over +0 still refreshes what was derived from it.
template <class T>
bool sameBits(const T& a, const T& b) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bits are what is compared
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// 725 gives 5 and -30 gives 330. From 359.9995 up the result is 0, so that an angle a rounding
// error below zero does not read as almost a full turn.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 359.9995f) wrapped = 0.0f;
    return wrapped;
}

}  // namespace

// The rightmost factor acts first. eulerFromQuat picks its matrix elements for exactly this order,
// so the two must change together.
glm::quat quatFromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3{0, 1, 0}) * glm::angleAxis(r.x, glm::vec3{1, 0, 0}) *
           glm::angleAxis(r.z, glm::vec3{0, 0, 1});
}

glm::vec3 eulerFromQuat(glm::quat q) {
    // Rotation matrix of Y * X * Z; pitch comes from the forward axis' height.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // GLM indexes [column][row], so m[2] is the turned +Z axis and its height is -sin(pitch).
    // Rounding can push that just past 1, where asin gives NaN, hence the clamp.
    const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    // asin yields only -90 to 90, so a steeper pitch comes back as another triple for the same
    // rotation: (100, 0, 0) reads as (80, 180, 180).
    const float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of vertical, yaw and roll turn about nearly the same axis and
        // cannot be told apart. Roll stays 0 and yaw takes both: (90, 50, 20) reads as (90, 30,
        // 0).
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)),
            wrapDegrees(glm::degrees(roll))};
}

const Transform* Transform::parentTransform() const {
    const GameObject* parent = m_owner.parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::invalidateWorld() {
    // A transform whose every value is stale has only stale ones below it: computing any value
    // below computes one of this transform's first.
    if (m_stale == kAll) return;
    // Until some world value is read again, later writes return at the check above, so several
    // setters in a row walk the subtree once.
    m_stale = kAll;
    for (const auto& child : m_owner.children()) child->transform().invalidateWorld();
}

void Transform::setLocalPosition(glm::vec3 position) {
    if (sameBits(position, m_localPosition)) return;
    m_localPosition = position;
    invalidateWorld();
}

void Transform::setLocalRotation(glm::quat rotation) {
    // Normalising a unit quaternion again can flip its last bit back and forth: the rotation
    // it already has is kept as it is.
    if (sameBits(rotation, m_localRotation)) return;
    const glm::quat normalized = glm::normalize(rotation);
    if (sameBits(normalized, m_localRotation)) return;
    m_localRotation = normalized;
    invalidateWorld();
}

void Transform::setLocalScale(glm::vec3 scale) {
    if (sameBits(scale, m_localScale)) return;
    m_localScale = scale;
    invalidateWorld();
}

glm::vec3 Transform::localEulerAngles() const {
    return eulerFromQuat(m_localRotation);
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    const glm::quat rotation = quatFromEuler(degrees);
    if (sameBits(rotation, m_localRotation)) return;
    m_localRotation = rotation;
    invalidateWorld();
}

const glm::mat4& Transform::worldMatrix() const {
    if (m_stale & kMatrix) {
        const glm::mat4 local = glm::translate(glm::mat4{1.0f}, m_localPosition) *
                                glm::mat4_cast(m_localRotation) *
                                glm::scale(glm::mat4{1.0f}, m_localScale);
        const Transform* parent = parentTransform();
        m_worldMatrix = parent ? parent->worldMatrix() * local : local;
        m_stale &= ~kMatrix;
    }
    return m_worldMatrix;
}

const glm::mat4& Transform::worldInverse() const {
    if (m_stale & kInverse) {
        // Needs non-zero scales up the whole chain: a matrix that flattens an axis has no inverse.
        m_worldInverse = glm::inverse(worldMatrix());
        m_stale &= ~kInverse;
    }
    return m_worldInverse;
}

glm::mat4 Transform::localToWorld() const {
    return worldMatrix();
}

glm::vec3 Transform::position() const {
    if (m_stale & kPosition) {
        const Transform* parent = parentTransform();
        m_worldPosition = parent ? parent->transformPoint(m_localPosition) : m_localPosition;
        m_stale &= ~kPosition;
    }
    return m_worldPosition;
}

// Under an unrotated parent at (10, 0, 0) with scale 2, the world position (14, 0, 0) is stored as
// the local position (2, 0, 0).
void Transform::setPosition(glm::vec3 position) {
    const Transform* parent = parentTransform();
    setLocalPosition(parent ? parent->inverseTransformPoint(position) : position);
}

glm::quat Transform::rotation() const {
    if (m_stale & kRotation) {
        const Transform* parent = parentTransform();
        m_worldRotation = parent ? parent->rotation() * m_localRotation : m_localRotation;
        m_stale &= ~kRotation;
    }
    return m_worldRotation;
}

void Transform::setRotation(glm::quat rotation) {
    const Transform* parent = parentTransform();
    setLocalRotation(parent ? glm::inverse(parent->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const {
    return eulerFromQuat(rotation());
}
void Transform::setEulerAngles(glm::vec3 degrees) {
    setRotation(quatFromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
    if (m_stale & kScale) {
        const Transform* parent = parentTransform();
        m_worldScale = parent ? parent->lossyScale() * m_localScale : m_localScale;
        m_stale &= ~kScale;
    }
    return m_worldScale;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3{0, 0, 1};
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3{1, 0, 0};
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3{0, 1, 0};
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    return glm::vec3{worldMatrix() * glm::vec4{local, 1.0f}};
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    return glm::vec3{worldInverse() * glm::vec4{world, 1.0f}};
}

glm::vec3 Transform::transformDirection(glm::vec3 local) const {
    return rotation() * local;
}

void Transform::translate(glm::vec3 offset, Space space) {
    // The offset is turned but not scaled, so an offset of length 1 moves the object one world
    // metre even under a parent of scale 2.
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(glm::vec3 eulerDegrees, Space space) {
    // A spinner on a paused level turns by nothing each frame: its pose stays exactly as it is.
    if (eulerDegrees == glm::vec3{0.0f}) return;
    const glm::quat delta = quatFromEuler(eulerDegrees);
    // A delta on the right turns about the object's own axes, one on the left about the world's.
    if (space == Space::Self) {
        setLocalRotation(m_localRotation * delta);
    } else {
        setRotation(delta * rotation());
    }
}

void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    if (glm::length(axis) < 1e-6f || degrees == 0.0f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The object circles the point and turns by the same angle: 90 degrees about +Y through the
    // origin takes (0, 0, 1) to (1, 0, 0).
    setPosition(point + delta * (position() - point));
    setRotation(delta * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 direction = target - position();
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 forwardAxis = glm::normalize(direction);
    // Looking straight up or down: any up that is not parallel will do.
    glm::vec3 upAxis = worldUp;
    if (std::abs(glm::dot(forwardAxis, glm::normalize(worldUp))) > 0.9999f) upAxis = {0, 0, 1};
    // The left-handed variant is the one that aims +Z, the forward axis here, along the direction.
    setRotation(glm::quatLookAtLH(forwardAxis, upAxis));
}

}  // namespace engine
