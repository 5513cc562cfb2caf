#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace kits {

class Car;
struct CarInput;
class RoadNetwork;

/// A box on the ground that a car must keep out of (a zone that ends the run), in the world.
struct KeepOut {
    glm::vec3 centre{0.0f};
    glm::vec3 halfSize{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Drives the Car on its object to a target point along the streets: plans a route on the
/// scene's RoadNetwork from where the car faces (turning round in the street when the way is
/// behind it), steers through it at a sane speed (slower into corners), around the boxes it
/// must keep out of, brakes for what is ahead, waits at a crossing for traffic about to cross
/// it, backs out when stuck (and plans again from where it then is), and stops at the target.
/// In a car with CarControls it drives from that seat, so it waits while the seat is switched
/// off.
class DriverBot : public engine::Component {
  public:
    /// Where it must not drive; whoever drives the bot keeps this up to date.
    std::vector<KeepOut> keepOut;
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
    /// Turning the car round to face its way (forward on one lock, back on the other).
    bool isTurningRound() const { return m_turning != Turning::No; }
    const std::vector<glm::vec3>& route() const { return m_route; }

  protected:
    void update() override;
    void onDisable() override { stop(); }

  private:
    enum class Turning { No, Forward, Back };

    void replan();
    void hold(Car& car, const CarInput& input);
    /// Free distance ahead of the car's nose (or behind its tail, `backwards`) to a building,
    /// a vehicle or traffic.
    float clearance(Car& car, bool backwards) const;
    /// The point to head for instead of `aim` so as to pass beside a box it must keep out of.
    glm::vec3 aroundKeepOuts(glm::vec3 position, glm::vec3 aim) const;
    void startTurningRound(float turn);
    /// One frame of turning round; false once the car faces its way.
    bool turnRound(Car& car, float turn, float dt);
    /// How far ahead (along the car) it must stop to let crossing traffic by; nullopt when the
    /// way over the crossing ahead is clear or no crossing is near.
    std::optional<float> yieldDistance(Car& car, float dt);

    engine::Ref<RoadNetwork> m_roads;

    std::optional<glm::vec3> m_target;
    std::vector<glm::vec3> m_route;
    size_t m_next = 0;
    bool m_arrived = false;
    Turning m_turning = Turning::No;
    float m_turnSide = -1.0f;  ///< the lock forward: −1 left (across the street), +1 right
    float m_turnSeconds = 0.0f;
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
