#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace kits {

class Car;
struct CarInput;
class RoadNetwork;

/// Drives the Car on its object to a target point along the streets: plans a route on the
/// scene's RoadNetwork, steers through it at a sane speed (slower into corners), brakes for what
/// is ahead, waits at a crossing for traffic about to cross it, backs out when stuck (and plans
/// again from where it then is), and stops at the target. In a car with CarControls it drives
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
    /// How far ahead (along the car) it must stop to let crossing traffic by; nullopt when the
    /// way over the crossing ahead is clear or no crossing is near.
    std::optional<float> yieldDistance(Car& car, float dt);

    engine::Ref<RoadNetwork> m_roads;

    std::optional<glm::vec3> m_target;
    std::vector<glm::vec3> m_route;
    size_t m_next = 0;
    bool m_arrived = false;
    float m_stuckSeconds = 0.0f;
    float m_reverseSeconds = 0.0f;
    // Where it last stood still counting towards being stuck: creeping into a kerb or a post
    // is no progress.
    glm::vec3 m_stuckFrom{0.0f};
    // Time spent waiting for the crossing `m_yieldCrossing`; past a limit it goes anyway, as
    // traffic held up behind something else would otherwise keep it there for ever.
    int m_yieldCrossing = -1;
    float m_yieldSeconds = 0.0f;
    bool m_crossTraffic = false;  // what the last look across the crossing saw
    bool m_lookDue = false;
};

}  // namespace kits
