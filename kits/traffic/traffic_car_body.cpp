#include "kits/traffic/traffic_car_body.h"

#include <algorithm>

#include "engine/render/primitive.h"
#include "engine/render/render_components.h"

namespace kits {
namespace {

constexpr float kRideHeight = 0.3f;  // the body's underside above the road
constexpr float kWheelDiameter = 0.66f;
constexpr glm::vec4 kGlass{0.16f, 0.2f, 0.26f, 1};
constexpr glm::vec4 kTyre{0.07f, 0.07f, 0.07f, 1};
constexpr glm::vec4 kHeadlight{0.96f, 0.95f, 0.86f, 1};
constexpr glm::vec4 kTaillight{0.75f, 0.06f, 0.06f, 1};

constexpr TrafficCarShape kShapes[kTrafficBodyStyles] = {
    // A short car whose glasshouse runs to its squared-off tail.
    {3.8f, 1.75f, 1.5f, 0.65f, 0.55f, 2.1f, -0.75f},
    // Longer and lower, a bonnet in front and a boot behind.
    {4.6f, 1.85f, 1.45f, 0.62f, 0.53f, 2.3f, -0.15f},
    // A tall box with a band of windows round its front.
    {5.0f, 2.0f, 2.2f, 1.9f, 0.6f, 1.5f, 1.76f},
};

}  // namespace

const TrafficCarShape& trafficCarShape(TrafficBodyStyle style) {
    return kShapes[static_cast<int>(style)];
}

void buildTrafficCarBody(engine::GameObject& car, TrafficBodyStyle style, glm::vec4 paint) {
    const TrafficCarShape& s = trafficCarShape(style);
    const float bodyTop = kRideHeight + s.bodyHeight;
    engine::addPrimitive(car, "Body", engine::MeshShape::Box,
                         {0, kRideHeight + s.bodyHeight * 0.5f, 0},
                         {s.width, s.bodyHeight, s.length}, paint);
    if (style == TrafficBodyStyle::Van) {
        // Windows let into the box: a band a little proud of its sides and front.
        engine::addPrimitive(car, "Cabin", engine::MeshShape::Box,
                             {0, bodyTop - 0.25f - s.cabinHeight * 0.5f, s.cabinShift},
                             {s.width + 0.02f, s.cabinHeight, s.cabinLength}, kGlass);
    } else {
        engine::addPrimitive(car, "Cabin", engine::MeshShape::Box,
                             {0, bodyTop + s.cabinHeight * 0.5f, s.cabinShift},
                             {s.width - 0.2f, s.cabinHeight, s.cabinLength}, kGlass);
    }
    const float axle = s.length * 0.5f - 0.75f;
    const float track = s.width * 0.5f - 0.12f;
    const char* wheels[] = {"WheelFL", "WheelRL", "WheelFR", "WheelRR"};
    int index = 0;
    for (float x : {-track, track}) {
        for (float z : {axle, -axle}) {
            engine::addPrimitive(
                car, wheels[index++], engine::MeshShape::Cylinder, {x, kWheelDiameter * 0.5f, z},
                {kWheelDiameter, 0.26f, kWheelDiameter}, kTyre, {0.0f, 0.0f, 90.0f});
        }
    }
    const float lightsAt = kRideHeight + std::min(0.45f, s.bodyHeight * 0.6f);
    engine::addPrimitive(car, "Headlights", engine::MeshShape::Box,
                         {0, lightsAt, s.length * 0.5f + 0.01f}, {s.width - 0.25f, 0.14f, 0.06f},
                         kHeadlight);
    engine::addPrimitive(car, "Taillights", engine::MeshShape::Box,
                         {0, lightsAt, -s.length * 0.5f - 0.01f}, {s.width - 0.25f, 0.14f, 0.06f},
                         kTaillight);
}

}  // namespace kits
