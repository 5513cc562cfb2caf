#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace kits {

class Car;
struct CarInput;

/// Drives the Car on its object to a target point along the streets: plans a route on the
/// scene's RoadNetwork, steers through it at a sane speed (slower into corners), brakes for what
/// is ahead, backs out when stuck, and stops at the target. In a car with CarControls it drives
/// from that seat, so it waits while the seat is switched off.
class DriverBot : public engine::Component {
  public:
    float cruiseSpeed = 14.0f;
    float cornerSpeed = 6.0f;
    /// How hard it plans to brake for corners, traffic and the target, m/s² (the car's brakes
    /// manage about 7).
    float townBraking = 3.5f;
    /// Distance from the target at which it counts as arrived.
    float arriveDistance = 6.0f;

    /// Sets a new target and plans the route to it.
    void driveTo(glm::vec3 target);
    /// Lets go of the controls.
    void stop();
    bool isDriving() const { return m_target.has_value(); }
    bool hasArrived() const { return m_arrived; }
    const std::vector<glm::vec3>& route() const { return m_route; }

  protected:
    void update() override;
    void onDisable() override { stop(); }

  private:
    void replan();
    void hold(Car& car, const CarInput& input);
    float clearanceAhead(Car& car) const;

    std::optional<glm::vec3> m_target;
    std::vector<glm::vec3> m_route;
    size_t m_next = 0;
    bool m_arrived = false;
    float m_stuckSeconds = 0.0f;
    float m_reverseSeconds = 0.0f;
};

}  // namespace kits
