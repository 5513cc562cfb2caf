#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

enum class Space { Self, World };

/// Position, rotation and scale of a GameObject relative to its parent.
/// Axes: +X right, +Y up, +Z forward; angles are in degrees; lengths in metres.
/// World values are cached until this transform, an ancestor's or the parent itself changes.
class Transform {
  public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}

    glm::vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(glm::vec3 position);
    glm::quat localRotation() const { return m_localRotation; }
    void setLocalRotation(glm::quat rotation);
    glm::vec3 localScale() const { return m_localScale; }
    void setLocalScale(glm::vec3 scale);
    /// Local rotation as Euler angles in degrees (applied Z, then X, then Y).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void setPosition(glm::vec3 position);
    glm::quat rotation() const;
    void setRotation(glm::quat rotation);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    /// World scale, ignoring any skew from rotated non-uniform parents.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    /// Local-to-world matrix.
    glm::mat4 localToWorld() const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 transformDirection(glm::vec3 local) const;

    /// Moves by `offset`, given in the object's own axes or in world axes.
    void translate(glm::vec3 offset, Space space = Space::Self);
    /// Rotates by Euler angles in degrees about its own axes or the world's.
    void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    /// Rotates by `degrees` about `axis` through the world point `point`.
    void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    /// Turns the forward axis toward a world point; nothing happens when it is this position.
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});

    /// Forgets the cached world values of this transform and of every one below it; the owner
    /// calls it when it moves to another parent.
    void invalidateWorld();

  private:
    // One bit per cached world value; a set bit means it must be computed again.
    enum Stale : unsigned {
        kMatrix = 1u << 0,
        kInverse = 1u << 1,
        kPosition = 1u << 2,
        kRotation = 1u << 3,
        kScale = 1u << 4,
        kAll = kMatrix | kInverse | kPosition | kRotation | kScale,
    };

    const Transform* parentTransform() const;
    const glm::mat4& worldMatrix() const;
    const glm::mat4& worldInverse() const;

    GameObject& m_owner;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    // The cache keeps the formulas of an uncached walk up the hierarchy, so that every result
    // is bit for bit what it was before caching: runs stay repeatable.
    mutable unsigned m_stale = kAll;
    mutable glm::mat4 m_worldMatrix{1.0f};
    mutable glm::mat4 m_worldInverse{1.0f};
    mutable glm::vec3 m_worldPosition{0.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_worldScale{1.0f};
};

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
glm::quat quatFromEuler(glm::vec3 degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of quatFromEuler.
glm::vec3 eulerFromQuat(glm::quat rotation);

}  // namespace engine
