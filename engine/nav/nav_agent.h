#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class NavSurface;

/// Walks its object over the scene's NavSurface to a destination, round blocked cells, and
/// stops within its stopping distance. Speeds in metres per second of scaled time.
class NavAgent : public Component {
  public:
    float speed = 3.5f;
    /// Degrees per second the walker turns to face where it goes.
    float angularSpeed = 360.0f;
    float stoppingDistance = 0.5f;

    /// Plans a path from where the object stands; returns whether one was found.
    bool setDestination(glm::vec3 destination);
    glm::vec3 destination() const { return m_destination; }
    bool hasPath() const { return !m_path.empty(); }
    /// Current velocity (zero once arrived or stopped).
    glm::vec3 velocity() const { return m_velocity; }
    /// Length of the rest of the path; 0 when there is none.
    float remainingDistance() const;
    bool isStopped = false;

  protected:
    void update() override;

  private:
    NavSurface* surface() const;

    glm::vec3 m_destination{0.0f};
    std::vector<glm::vec3> m_path;  // points still to reach
    glm::vec3 m_velocity{0.0f};
    struct Facing {
        // Zero, never a real rotation: the first turn works the yaw out of the transform.
        glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
        float yaw = 0.0f;  // degrees about the vertical
    };
    Facing m_facing;
};

}  // namespace engine
