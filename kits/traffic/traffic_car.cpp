#include "kits/traffic/traffic_car.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "kits/roads/road_layers.h"
#include "kits/roads/road_network.h"
#include "kits/traffic/traffic_car_body.h"

namespace kits {
namespace {

// Where its rays look from, above the road: the middle of a car's chassis, which a player's car
// riding on its springs holds from about 0.65 m to 1.5 m; lower, a ray passes under its edge.
constexpr float kRayHeight = 1.0f;

}  // namespace

RoadNetwork* TrafficCar::roads() const {
    // The network belongs to the car's scene: looked up once per scene, not every frame.
    if (m_roadsScene != world().sceneLoadCount()) {
        m_roads = world().findObjectOfType<RoadNetwork>();
        m_roadsScene = world().sceneLoadCount();
    }
    return m_roads.get();
}

void TrafficCar::place(int from, int to, float t) {
    m_from = from;
    m_to = to;
    m_t = std::clamp(t, 0.0f, 1.0f);
    m_after = -1;
    std::fill(std::begin(m_glances), std::end(m_glances), 1000.0f);  // seen from elsewhere
    m_glanceDue = (from + to) % 2 == 0;
    if (RoadNetwork* network = roads()) {
        transform().setPosition(network->lanePoint(from, to, m_t) + glm::vec3{0, 0.05f, 0});
        transform().lookAt(network->lanePoint(from, to, 1.0f) + glm::vec3{0, 0.05f, 0});
    }
}

void TrafficCar::chooseNextStreet() {
    RoadNetwork* network = roads();
    const auto& options = network->node(m_to).neighbours;
    std::vector<int> onward;
    for (int n : options) {
        if (n != m_from) onward.push_back(n);
    }
    if (onward.empty()) onward.push_back(m_from);  // a dead end: turn round
    m_after =
        onward[static_cast<size_t>(world().random().range(0, static_cast<int>(onward.size())))];
}

glm::vec3 TrafficCar::wayAhead(float ahead) const {
    RoadNetwork* network = roads();
    const float street = glm::length(network->node(m_to).position - network->node(m_from).position);
    const float left = (1.0f - m_t) * street;
    if (ahead <= left || m_after < 0 || street < 0.1f) {
        return network->lanePoint(m_from, m_to,
                                  street > 0.1f ? std::min(1.0f, m_t + ahead / street) : 1.0f);
    }
    const float next = glm::length(network->node(m_after).position - network->node(m_to).position);
    return network->lanePoint(m_to, m_after,
                              next > 0.1f ? std::min(1.0f, (ahead - left) / next) : 0.0f);
}

float TrafficCar::gapAhead() {
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics) return 1000.0f;
    const glm::vec3 forward = transform().forward();
    const glm::vec3 right = glm::normalize(glm::vec3{forward.z, 0.0f, -forward.x});
    const glm::vec3 nose =
        transform().position() + glm::vec3{0, kRayHeight, 0} + forward * (length * 0.5f + 0.1f);
    const engine::layers::Mask roadUsers =
        engine::layers::mask(road_layers::kTraffic) | engine::layers::mask(road_layers::kVehicles);
    const float reach = keepDistance + 12.0f;
    float gap = 1000.0f;
    if (const auto hit = physics->raycast(nose, forward, reach, roadUsers)) gap = hit->distance;

    // The other looks take turns, one a frame: straight ahead from each front corner (a car half
    // in the lane, or across it at an angle, is in the way as much as one square in it), and
    // towards where the lane takes it, which round a corner is not straight ahead. Only the
    // player's car counts there: two traffic cars that each waited for the other across a
    // crossing would wait for ever.
    // Every other frame, half the cars one frame and half the next, as rays through the city
    // are the costliest part of a traffic car's frame.
    m_glanceDue = !m_glanceDue;
    if (!m_glanceDue) return std::min({gap, m_glances[0], m_glances[1], m_glances[2]});
    const int look = m_nextGlance;
    m_nextGlance = (m_nextGlance + 1) % kGlances;
    m_glances[look] = 1000.0f;
    if (look < 2) {
        const float side = look == 0 ? -1.0f : 1.0f;
        const glm::vec3 origin = nose + right * (side * (width * 0.5f - 0.15f));
        if (const auto hit = physics->raycast(origin, forward, reach, roadUsers)) {
            m_glances[look] = hit->distance;
        }
    } else {
        const glm::vec3 towards = wayAhead(reach) + glm::vec3{0, kRayHeight, 0} - nose;
        const float along = glm::length(towards);
        if (along > 0.5f && glm::dot(towards, forward) < along * 0.995f) {
            if (const auto hit = physics->raycast(nose, towards, along,
                                                  engine::layers::mask(road_layers::kVehicles))) {
                m_glances[look] = hit->distance;
            }
        }
    }
    for (float glance : m_glances) gap = std::min(gap, glance);
    return gap;
}

void TrafficCar::update() {
    RoadNetwork* network = roads();
    const float dt = world().time().deltaTime();
    if (!network || m_from < 0 || dt <= 0.0f) return;
    if (m_after < 0) chooseNextStreet();

    // Ease off towards a stop behind what is in front; gentle at crossings.
    const float gap = gapAhead();
    const float streetLength =
        glm::length(network->node(m_to).position - network->node(m_from).position);
    float wanted = cruiseSpeed;
    if (gap < keepDistance + 10.0f) wanted = std::max(0.0f, (gap - keepDistance) * 0.9f);
    if ((1.0f - m_t) * streetLength < 10.0f) wanted = std::min(wanted, cruiseSpeed * 0.55f);
    const float change = acceleration * dt;
    m_speed =
        gap <= keepDistance ? 0.0f : std::clamp(wanted, m_speed - 2.0f * change, m_speed + change);

    m_t += streetLength > 0.1f ? m_speed * dt / streetLength : 1.0f;
    // What the older glances saw is that much nearer now.
    for (float& glance : m_glances) glance -= m_speed * dt;
    if (m_t >= 1.0f) {
        const float overshoot = (m_t - 1.0f) * streetLength;
        m_from = m_to;
        m_to = m_after;
        m_after = -1;
        const float next =
            glm::length(network->node(m_to).position - network->node(m_from).position);
        m_t = next > 0.1f ? std::min(1.0f, overshoot / next) : 0.0f;
    }
    const glm::vec3 target = network->lanePoint(m_from, m_to, m_t) + glm::vec3{0, 0.05f, 0};
    const glm::vec3 ahead = network->lanePoint(m_from, m_to, std::min(1.0f, m_t + 0.05f));
    // Turning at a crossing: move along a short blend from where it is instead of jumping lanes.
    const glm::vec3 from = transform().position();
    const float blend = 1.0f - std::exp(-8.0f * dt);
    transform().setPosition(glm::mix(from, target, blend));
    const glm::vec3 facing = ahead + glm::vec3{0, 0.05f, 0} - transform().position();
    if (glm::length(glm::vec2{facing.x, facing.z}) > 0.2f) {
        const glm::quat wantedRotation =
            glm::quatLookAtLH(glm::normalize(glm::vec3{facing.x, 0, facing.z}), {0, 1, 0});
        transform().setRotation(
            glm::slerp(transform().rotation(), wantedRotation, std::min(1.0f, 6.0f * dt)));
    }
}

std::string trafficCarName(int index) {
    return "Traffic[" + std::to_string(index) + "]";
}

void TrafficSpawner::start() {
    RoadNetwork* network = world().findObjectOfType<RoadNetwork>();
    if (!network || network->nodes().empty()) return;
    engine::Random random(seed);
    const auto& nodes = network->nodes();
    int spawned = 0;
    for (int i = 0; i < count; ++i) {
        const int from = random.range(0, static_cast<int>(nodes.size()));
        const auto& next = nodes[static_cast<size_t>(from)].neighbours;
        if (next.empty()) continue;
        const int to = next[static_cast<size_t>(random.range(0, static_cast<int>(next.size())))];
        auto& car = gameObject().createChild(trafficCarName(spawned++));
        car.setActive(false);
        car.setTag("TrafficCar");
        car.setLayer(road_layers::kTraffic);
        // Styles in turn rather than drawn, so that the draws place the cars as they always did.
        const auto style = static_cast<TrafficBodyStyle>((spawned - 1) % kTrafficBodyStyles);
        const TrafficCarShape& shape = trafficCarShape(style);
        auto& traffic = car.addComponent<TrafficCar>();
        traffic.length = shape.length;
        traffic.width = shape.width;
        auto& box = car.addComponent<engine::BoxCollider>();
        box.size = {shape.width, shape.height - 0.1f, shape.length};
        box.center = {0, 0.1f + (shape.height - 0.1f) * 0.5f, 0};
        car.addComponent<engine::Rigidbody>().isKinematic = true;
        buildTrafficCarBody(car, style, palette[random.range(0, 6)]);
        car.setActive(true);
        traffic.cruiseSpeed = random.range(7.0f, 11.0f);
        traffic.place(from, to, random.range(0.1f, 0.8f));
    }
}

}  // namespace kits
