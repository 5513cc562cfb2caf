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

// Closest point of any lane to `point`, a few metres on along that lane, so that a car knocked
// off the road drives back onto it instead of across the pavement towards the next crossing.
std::optional<glm::vec3> rejoinPoint(const RoadNetwork& roads, glm::vec3 point) {
    std::optional<glm::vec3> best;
    float bestDistance = 1e9f;
    for (int a = 0; a < static_cast<int>(roads.nodes().size()); ++a) {
        for (int b : roads.node(a).neighbours) {
            const glm::vec3 p = roads.lanePoint(a, b, 0.0f);
            const glm::vec3 q = roads.lanePoint(a, b, 1.0f);
            const glm::vec2 along = flat(q - p);
            const float length = glm::length(along);
            if (length < 1.0f) continue;
            const float t =
                std::clamp(glm::dot(flat(point - p), along) / (length * length), 0.0f, 1.0f);
            const glm::vec3 nearest = p + (q - p) * t;
            const float distance = glm::length(flat(point - nearest));
            if (distance < bestDistance) {
                bestDistance = distance;
                best = p + (q - p) * std::min(1.0f, t + 8.0f / length);
            }
        }
    }
    // Within its lane or beside it on the road: the route itself brings it on.
    if (bestDistance < 4.5f) return std::nullopt;
    return best;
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
    m_turning = Turning::No;
    if (!m_target) return;
    const glm::vec3 from = transform().position();
    auto* roads = world().findObjectOfType<RoadNetwork>();
    if (!roads) {
        m_route = {*m_target};
        return;
    }
    m_roads = roads;
    RoadNetwork::Plan plan = roads->drivingPlan(from, transform().forward(), *m_target);
    m_route = std::move(plan.points);
    if (plan.turnRound) {
        startTurningRound(bearing(transform().forward(), m_route.front() - from));
        return;
    }
    // Skip route points just behind the car (one inside the crossing it stands in), so that
    // it does not turn back to them.
    while (m_next + 1 < m_route.size()) {
        const glm::vec3 ahead = m_route[m_next] - from;
        if (glm::dot(flat(ahead), flat(transform().forward())) > 0.0f ||
            glm::length(flat(ahead)) > 12.0f) {
            break;
        }
        ++m_next;
    }
    if (auto rejoin = rejoinPoint(*roads, from)) {
        m_route.insert(m_route.begin() + static_cast<std::ptrdiff_t>(m_next), *rejoin);
    }
}

float DriverBot::clearance(Car& car, bool backwards) const {
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics) return 1000.0f;
    const glm::vec3 forward = car.transform().forward() * (backwards ? -1.0f : 1.0f);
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

glm::vec3 DriverBot::aroundKeepOuts(glm::vec3 position, glm::vec3 aim) const {
    // Half the car's width and a little room, to the side of a box; the car's half length
    // before and after it.
    constexpr float kBeside = 1.4f;
    constexpr float kPast = 3.0f;
    for (const KeepOut& box : keepOut) {
        if (glm::length(flat(box.centre - position)) > 60.0f) continue;
        const glm::quat toBox = glm::inverse(box.rotation);
        const glm::vec3 from = toBox * (position - box.centre);
        const glm::vec3 to = toBox * (aim - box.centre);
        const glm::vec2 half{box.halfSize.x + kBeside, box.halfSize.z + kPast};
        // Does the way from the car to its aim cross the grown box? (slabs on x and z)
        float enter = 0.0f;
        float leave = 1.0f;
        const glm::vec2 p{from.x, from.z};
        const glm::vec2 d = glm::vec2{to.x, to.z} - p;
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(d[axis]) < 1e-5f) {
                if (std::abs(p[axis]) > half[axis]) leave = -1.0f;
                continue;
            }
            float t0 = (-half[axis] - p[axis]) / d[axis];
            float t1 = (half[axis] - p[axis]) / d[axis];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        if (enter > leave) continue;
        // It would: head for the corner of the grown box on the side the car is on, the near
        // one until it is level with the box, then the far one.
        const float side = p.x >= 0.0f ? 1.0f : -1.0f;
        const float way = d.y >= 0.0f ? 1.0f : -1.0f;
        const float end = p.y * way < -half.y ? -half.y : half.y;
        return box.centre + box.rotation * glm::vec3{side * half.x, 0.0f, end * way};
    }
    return aim;
}

void DriverBot::startTurningRound(float turn) {
    m_turning = Turning::Forward;
    m_turnSeconds = 0.0f;
    // Round to the side it has to turn to; a way straight behind is turned to across the
    // street, to the left with traffic on the right.
    m_turnSide = std::abs(turn) < 150.0f && turn > 0.0f ? 1.0f : -1.0f;
}

bool DriverBot::turnRound(Car& car, float turn, float dt) {
    if (std::abs(turn) < 40.0f) {
        m_turning = Turning::No;
        return false;
    }
    m_turnSeconds += dt;
    const float speed = car.speed();
    const glm::vec3 position = transform().position();
    const glm::vec3 forward = transform().forward();
    // How far the nose (or the tail) is out of the street, against how far the other end is:
    // the end going out towards the kerb is the one to watch.
    const auto outOfStreet = [&](float along) {
        RoadNetwork* roads = m_roads.get();
        if (!roads) return -1.0f;
        return roads->distanceFromStreets(position + forward * along) - (roads->halfWidth - 1.3f);
    };
    const float nose = outOfStreet(2.4f);
    const float tail = outOfStreet(-2.4f);
    CarInput input;
    if (m_turning == Turning::Forward) {
        input.steer = m_turnSide;
        if (speed < 2.0f) input.throttle = 0.5f;
        if (speed > 3.0f) input.brake = 0.6f;
        const bool kerb = nose > 0.0f && nose > tail;
        if (m_turnSeconds > 0.3f &&
            (kerb || clearance(car, false) < 1.5f || m_turnSeconds > 5.0f)) {
            m_turning = Turning::Back;
            m_turnSeconds = 0.0f;
        }
    } else {
        input.steer = -m_turnSide;
        if (speed > -2.0f) input.throttle = -0.6f;
        if (speed < -3.0f) input.brake = 0.6f;
        const bool kerb = tail > 0.0f && tail > nose;
        if (m_turnSeconds > 0.3f && (kerb || clearance(car, true) < 1.5f || m_turnSeconds > 4.0f)) {
            m_turning = Turning::Forward;
            m_turnSeconds = 0.0f;
        }
    }
    hold(car, input);
    return true;
}

std::optional<float> DriverBot::yieldDistance(Car& car, float dt) {
    RoadNetwork* roads = m_roads.get();
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!roads || !physics) return std::nullopt;
    const glm::vec3 position = car.transform().position();
    const glm::vec3 forward = car.transform().forward();
    const glm::vec3 right = car.transform().right();
    // The crossing the car is heading into: ahead, close to its line, not yet entered (half a
    // 14 m street and the car's nose).
    constexpr float kStopBefore = 9.5f;
    int crossing = -1;
    float ahead = 0.0f;
    for (int i = 0; i < static_cast<int>(roads->nodes().size()); ++i) {
        const glm::vec3 offset = roads->node(i).position - position;
        const float along = glm::dot(flat(offset), flat(forward));
        const float aside = std::abs(glm::dot(flat(offset), flat(right)));
        // Still counted once it has rolled a little past its stop, so that it holds there.
        if (along > kStopBefore - 3.0f && along < 35.0f && aside < 6.0f) {
            crossing = i;
            ahead = along;
            break;
        }
    }
    if (crossing != m_yieldCrossing) {
        m_yieldCrossing = crossing;
        m_yieldSeconds = 0.0f;
        m_crossTraffic = false;
    }
    if (crossing < 0 || m_yieldSeconds > 6.0f) return std::nullopt;
    // Look both ways along both lanes of the street across, from the crossing's middle, for a
    // traffic car headed into it soon. Rays through the city cost most of the bot's frame, so it
    // looks every other frame and keeps what it saw in between: a car at 9 m/s goes 15 cm.
    m_lookDue = !m_lookDue;
    if (m_lookDue) {
        const glm::vec3 centre = roads->node(crossing).position + glm::vec3{0, 1.0f, 0};
        const engine::layers::Mask mask = engine::layers::mask(road_layers::kTraffic);
        m_crossTraffic = false;
        for (float lane : {-roads->laneOffset, roads->laneOffset}) {
            for (float side : {-1.0f, 1.0f}) {
                const auto hit =
                    physics->raycast(centre + forward * lane, right * side, 24.0f, mask);
                if (!hit) continue;
                const auto& other = hit->object->transform();
                if (glm::dot(flat(other.forward()), flat(centre - other.position())) > 0.0f)
                    m_crossTraffic = true;
            }
        }
    }
    const bool coming = m_crossTraffic;
    if (!coming) return std::nullopt;
    if (std::abs(car.speed()) < 1.0f) m_yieldSeconds += dt;
    return ahead - kStopBefore;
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
    const glm::vec3 aim = aroundKeepOuts(position, m_route[m_next]);
    const float turn = bearing(forward, aim - position);
    if (m_turning == Turning::No && m_reverseSeconds <= 0.0f && std::abs(turn) > 110.0f &&
        std::abs(car->speed()) < 3.0f) {
        // Its way is behind it: turn round where it is rather than circle a block.
        startTurningRound(turn);
    }
    if (m_turning != Turning::No && turnRound(*car, turn, dt)) {
        m_stuckSeconds = 0.0f;
        return;
    }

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
    const float clearance = this->clearance(*car, false);
    wantedSpeed = std::min(wantedSpeed, slowingFor(0.0f, clearance - 5.0f));
    const std::optional<float> yieldAt = yieldDistance(*car, dt);
    if (yieldAt)
        wantedSpeed = std::min(wantedSpeed, *yieldAt < 0.5f ? 0.0f : slowingFor(0.0f, *yieldAt));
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
    // At its stop for crossing traffic it stands on the brake rather than rolling on into the
    // crossing.
    if (yieldAt && *yieldAt < 0.5f) {
        input.throttle = 0.0f;
        input.brake = 1.0f;
    }
    hold(*car, input);

    // Not moving for a while, pushing or facing something close: back out and plan again.
    // Creeping against a kerb or a post, or rocking on one, counts too: only getting a couple of
    // metres on is progress.
    const bool jammed = std::abs(speed) < 0.8f && (input.throttle > 0.2f || clearance < 7.0f);
    const bool creeping = !yieldAt && wantedSpeed > 3.0f;
    if (glm::length(flat(position - m_stuckFrom)) > 2.0f || !(jammed || creeping)) {
        m_stuckFrom = position;
        m_stuckSeconds = 0.0f;
    } else {
        m_stuckSeconds += dt;
    }
    if (m_stuckSeconds > (jammed ? 2.5f : 4.0f)) {
        m_stuckSeconds = 0.0f;
        m_reverseSeconds = 1.5f;
    }
}

}  // namespace kits
