#include "kits/vehicle/driver_bot.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "kits/roads/road_layers.h"
#include "kits/roads/road_network.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/car_controls.h"

namespace kits {
namespace {

glm::vec2 flat(glm::vec3 v) {
    return {v.x, v.z};
}

// Signed angle in degrees from `forward` to `direction` on the ground, positive to the right.
float bearing(glm::vec3 forward, glm::vec3 direction) {
    const float a = std::atan2(forward.x, forward.z);
    const float b = std::atan2(direction.x, direction.z);
    float d = glm::degrees(b - a);
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void DriverBot::driveTo(glm::vec3 target) {
    m_target = target;
    m_arrived = false;
    m_stuckSeconds = 0.0f;
    m_reverseSeconds = 0.0f;
    replan();
}

void DriverBot::stop() {
    m_target.reset();
    m_route.clear();
    if (auto* seat = gameObject().getComponent<CarControls>()) {
        seat->handBack();
    } else if (auto* car = gameObject().getComponent<Car>()) {
        car->input = {};
    }
}

void DriverBot::hold(Car& car, const CarInput& input) {
    // In a car with a driver's seat the bot drives from it, as the player would.
    if (auto* seat = gameObject().getComponent<CarControls>()) {
        seat->takeWheel(input);
    } else {
        car.input = input;
    }
}

void DriverBot::replan() {
    m_route.clear();
    m_next = 0;
    if (!m_target) return;
    const glm::vec3 from = transform().position();
    if (auto* roads = world().findObjectOfType<RoadNetwork>()) {
        m_route = roads->drivingRoute(from, *m_target);
        // Skip route points behind the car, so that it does not turn back to the first crossing.
        while (m_route.size() > 1 && m_next + 1 < m_route.size()) {
            const glm::vec3 ahead = m_route[m_next] - from;
            if (glm::dot(flat(ahead), flat(transform().forward())) > 0.0f ||
                glm::length(flat(ahead)) > 25.0f) {
                break;
            }
            ++m_next;
        }
    } else {
        m_route = {*m_target};
    }
}

float DriverBot::clearanceAhead(Car& car) const {
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics) return 1000.0f;
    const glm::vec3 forward = car.transform().forward();
    const glm::vec3 right = car.transform().right();
    const glm::vec3 origin = car.transform().position() + glm::vec3{0, 0.7f, 0} + forward * 2.6f;
    const engine::layers::Mask mask = engine::layers::mask(road_layers::kTraffic) |
                                      engine::layers::mask(road_layers::kVehicles) |
                                      engine::layers::mask(road_layers::kBuildings);
    float nearest = 1000.0f;
    for (float side : {-0.7f, 0.0f, 0.7f}) {
        if (auto hit = physics->raycast(origin + right * side, forward, 25.0f, mask)) {
            if (&hit->object->transform() != &car.transform())
                nearest = std::min(nearest, hit->distance);
        }
    }
    return nearest;
}

void DriverBot::update() {
    auto* car = gameObject().getComponent<Car>();
    if (!car || !m_target || m_arrived) return;
    if (auto* seat = gameObject().getComponent<CarControls>(); seat && !seat->enabled()) {
        // Nobody may drive now: wait, rather than count the standstill as being stuck.
        m_stuckSeconds = 0.0f;
        return;
    }
    if (const auto* body = gameObject().getComponent<engine::Rigidbody>();
        body && body->constraints() == engine::constraints::kFreezeAll) {
        // Held in place (a passenger boarding): no pedal moves it, and backing out would only
        // fight the hold once it lets go.
        m_stuckSeconds = 0.0f;
        return;
    }
    const float dt = world().time().deltaTime();
    const glm::vec3 position = transform().position();

    if (glm::length(flat(*m_target - position)) <= arriveDistance) {
        m_arrived = true;
        hold(*car, {0.0f, 0.0f, 1.0f, false});
        return;
    }
    while (m_next + 1 < m_route.size() && glm::length(flat(m_route[m_next] - position)) < 7.0f) {
        ++m_next;
    }
    if (m_route.empty()) return;

    const glm::vec3 forward = transform().forward();
    const glm::vec3 aim = m_route[m_next];
    const float turn = bearing(forward, aim - position);

    // The fastest speed from which the car still slows to `speed` within `distance`, braking
    // no harder than a driver would in town.
    const auto slowingFor = [&](float speed, float distance) {
        return std::sqrt(speed * speed + 2.0f * townBraking * std::max(0.0f, distance));
    };
    // Slow down for the corner after the next point, and for anything close ahead.
    float wantedSpeed = cruiseSpeed;
    if (m_next + 1 < m_route.size()) {
        const float corner =
            std::abs(bearing(m_route[m_next] - position, m_route[m_next + 1] - m_route[m_next]));
        const float toCorner = glm::length(flat(m_route[m_next] - position));
        if (corner > 30.0f)
            wantedSpeed = std::min(wantedSpeed, slowingFor(cornerSpeed, toCorner - 4.0f));
    }
    if (std::abs(turn) > 45.0f) wantedSpeed = std::min(wantedSpeed, cornerSpeed);
    const float clearance = clearanceAhead(*car);
    wantedSpeed = std::min(wantedSpeed, slowingFor(0.0f, clearance - 5.0f));
    const float remaining = glm::length(flat(*m_target - position));
    wantedSpeed = std::min(wantedSpeed, slowingFor(2.0f, remaining - arriveDistance));

    const float speed = car->speed();
    CarInput input;
    if (m_reverseSeconds > 0.0f) {
        // Backing out of a jam: reverse with the wheel turned the other way.
        m_reverseSeconds -= dt;
        input.throttle = -0.8f;
        input.steer = turn > 0.0f ? -1.0f : 1.0f;
        hold(*car, input);
        if (m_reverseSeconds <= 0.0f) replan();
        return;
    }
    input.steer = std::clamp(turn / 30.0f, -1.0f, 1.0f);
    if (speed < wantedSpeed - 0.5f) {
        input.throttle = std::clamp((wantedSpeed - speed) / 4.0f, 0.3f, 1.0f);
    } else if (speed > wantedSpeed + 1.0f) {
        input.brake = std::clamp((speed - wantedSpeed) / 3.0f, 0.2f, 1.0f);
    }
    hold(*car, input);

    // Not moving for a while, pushing or facing something close: back out and plan again.
    const bool jammed = std::abs(speed) < 0.8f && (input.throttle > 0.2f || clearance < 7.0f);
    m_stuckSeconds = jammed ? m_stuckSeconds + dt : 0.0f;
    if (m_stuckSeconds > 2.5f) {
        m_stuckSeconds = 0.0f;
        m_reverseSeconds = 1.5f;
    }
}

}  // namespace kits
