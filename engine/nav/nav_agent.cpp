#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_surface.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

NavSurface* NavAgent::surface() const {
    return world().findObjectOfType<NavSurface>();
}

bool NavAgent::setDestination(glm::vec3 destination) {
    m_destination = destination;
    const glm::vec3 from = transform().position();
    NavSurface* ground = surface();
    // Without a surface in the world, the path is a straight line to the destination.
    m_path =
        ground ? ground->findPath(from, destination) : std::vector<glm::vec3>{from, destination};
    if (!m_path.empty()) m_path.erase(m_path.begin());  // the start is where it stands
    // An empty path still counts as success when the agent already stands within the stopping
    // distance.
    return !m_path.empty() || glm::length(destination - from) <= stoppingDistance;
}

float NavAgent::remainingDistance() const {
    if (m_path.empty()) return 0.0f;
    float total = glm::length(m_path.front() - transform().position());
    for (size_t i = 1; i < m_path.size(); ++i) total += glm::length(m_path[i] - m_path[i - 1]);
    return total;
}

void NavAgent::update() {
    m_velocity = glm::vec3{0.0f};
    if (m_path.empty() || isStopped) return;
    const float dt = world().time().deltaTime();
    if (dt <= 0.0f) return;

    glm::vec3 position = transform().position();
    const glm::vec3 goal{m_destination.x, position.y, m_destination.z};
    if (glm::length(goal - position) <= stoppingDistance) {
        m_path.clear();
        return;
    }
    float budget = speed * dt;
    glm::vec3 heading{0.0f};
    while (budget > 0.0f && !m_path.empty()) {
        glm::vec3 target = m_path.front();
        target.y = position.y;
        const glm::vec3 toTarget = target - position;
        const float distance = glm::length(toTarget);
        // The last leg ends at the stopping distance rather than on the point itself.
        const float stopShort = m_path.size() == 1 ? stoppingDistance : 0.0f;
        if (distance - stopShort <= budget) {
            position +=
                distance > 1e-5f ? toTarget * ((distance - stopShort) / distance) : glm::vec3{0.0f};
            budget -= std::max(0.0f, distance - stopShort);
            if (distance > 1e-5f) heading = toTarget / distance;
            m_path.erase(m_path.begin());
        } else {
            heading = toTarget / distance;
            position += heading * budget;
            budget = 0.0f;
        }
    }
    m_velocity = heading * speed;
    transform().setPosition(position);
    if (glm::length(heading) > 0.5f) {
        const float wanted = glm::degrees(std::atan2(heading.x, heading.z));
        // The way it faces is the one it last turned to, unless something else has turned it
        // since: working it out of the rotation costs three arc functions a walker a frame.
        const glm::quat rotation = transform().rotation();
        if (rotation != m_facing.rotation) m_facing = {rotation, eulerFromQuat(rotation).y};
        const float current = m_facing.yaw;
        float delta = std::fmod(wanted - current + 540.0f, 360.0f) - 180.0f;
        const float maxTurn = angularSpeed * dt;
        delta = std::clamp(delta, -maxTurn, maxTurn);
        // Walking straight on, it already faces the way: no turn to write.
        if (std::abs(delta) > 1e-3f) {
            transform().setEulerAngles({0.0f, current + delta, 0.0f});
            m_facing = {transform().rotation(), current + delta};
        }
    }
    if (m_path.empty()) m_velocity = glm::vec3{0.0f};
}

}  // namespace engine
