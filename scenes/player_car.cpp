#include "scenes/player_car.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/primitive.h"
#include "engine/render/render_components.h"
#include "engine/scene/scene.h"
#include "game/level/vehicle_camera.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/car_controls.h"
#include "kits/vehicle/engine_sound.h"
#include "scenes/content/physics_layers.h"

namespace scenes {
namespace {

constexpr float kBodyWidth = 1.8f;
constexpr float kCornerRadius = 0.4f;  ///< of the body's corners, seen from above
constexpr float kTrimProud = 0.02f;    ///< how far the stripe and the bumper stand out
constexpr float kWheelX = kBodyWidth * 0.5f - 0.14f;

}  // namespace

// A 4.2 m body gives min(1.3, 1.3) + 0 = 1.3. Longer bodies stay at the 1.3 cap and grow by the
// second term alone: 5.2 m gives 1.3 + 0.35 = 1.65. A 3.6 m body gets 1.0 - 0.21 = 0.79.
float axleOffsetOf(const content::CarModel& model) {
    const float length = model.bodyLength;
    return std::min(1.3f, length * 0.5f - 0.8f) + (length - 4.2f) * 0.35f;
}

void buildCarLooks(engine::GameObject& car, const content::CarModel& model) {
    const float length = model.bodyLength;
    const glm::vec4 glass{0.2f, 0.25f, 0.3f, 1.0f};
    const glm::vec4 tyre{0.08f, 0.08f, 0.08f, 1.0f};
    const float bodyTop = 0.45f + model.bodyHeight;
    const float bodyMid = 0.45f + model.bodyHeight * 0.5f;
    // The body's corners are rounded as its collider's are (kCornerRadius): a box the whole
    // length, narrower by the rounding, one the whole width, shorter by it, and an upright
    // cylinder in each corner. Nothing drawn stands outside the collider.
    const float r = kCornerRadius;
    const float halfWidth = kBodyWidth * 0.5f;
    engine::addPrimitive(car, "Body", engine::MeshShape::Box, {0, bodyMid, 0},
                         {kBodyWidth, model.bodyHeight, length - 2.0f * r}, model.paint);
    engine::addPrimitive(car, "BodyEnds", engine::MeshShape::Box, {0, bodyMid, 0},
                         {kBodyWidth - 2.0f * r, model.bodyHeight, length}, model.paint);
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            engine::addPrimitive(car, "BodyCorner", engine::MeshShape::Cylinder,
                                 {x * (halfWidth - r), bodyMid, z * (length * 0.5f - r)},
                                 {2.0f * r, model.bodyHeight, 2.0f * r}, model.paint);
        }
    }
    engine::addPrimitive(car, "Cabin", engine::MeshShape::Box,
                         {0, bodyTop + model.cabinHeight * 0.5f, -0.3f},
                         {1.6f, model.cabinHeight, model.cabinLength}, glass);
    // Along the flat of each side, standing a little proud of the paint.
    engine::addPrimitive(car, "Stripe", engine::MeshShape::Box,
                         {0, 0.45f + model.bodyHeight * 0.55f, 0},
                         {kBodyWidth + 2.0f * kTrimProud, 0.12f, length - 2.0f * r}, model.trim);
    engine::addPrimitive(car, "Bumper", engine::MeshShape::Box,
                         {0, 0.55f, length * 0.5f - 0.075f + kTrimProud},
                         {kBodyWidth - 2.0f * r, 0.2f, 0.15f}, model.trim);
    if (model.roofSign) {
        engine::addPrimitive(car, "RoofSign", engine::MeshShape::Box,
                             {0, bodyTop + model.cabinHeight + 0.12f, -0.3f}, {0.6f, 0.24f, 0.3f},
                             {1.0f, 0.95f, 0.6f, 1.0f});
    }
    int index = 0;
    const float axle = axleOffsetOf(model);
    // Inside the body's sides: the tyres' outer faces are flush with the paint.
    for (float x : {-kWheelX, kWheelX}) {
        for (float z : {axle, -axle}) {
            const char* names[] = {"WheelFL", "WheelRL", "WheelFR", "WheelRR"};
            engine::addPrimitive(car, names[index++], engine::MeshShape::Cylinder, {x, 0.38f, z},
                                 {0.76f, 0.28f, 0.76f}, tyre, {0.0f, 0.0f, 90.0f});
        }
    }
}

engine::GameObject& buildPlayerCar(engine::Scene& scene, engine::GameObject* parent,
                                   const std::string& name, glm::vec4 paint) {
    // A copy, so the repaint leaves the garage's own entry as it is.
    content::CarModel model = content::kCars[0];
    model.paint = paint;
    return buildPlayerCar(scene, parent, name, model);
}

engine::GameObject& buildPlayerCar(engine::Scene& scene, engine::GameObject* parent,
                                   const std::string& name, const content::CarModel& model) {
    auto& car = parent ? parent->createChild(name) : scene.createObject(name);
    car.setTag("Player");
    car.setLayer(content::layers::kVehicles);

    const float length = model.bodyLength;
    // The chassis is what is drawn: from under the body to the cabin's roof, as wide as the
    // stripe and as long as the bumper reaches, its corners rounded as the body's. Its
    // smooth, slightly springy skin slides along a wall and off a corner it meets at a slant
    // instead of catching on it.
    auto& chassis = car.addComponent<engine::BoxCollider>();
    const float bottom = 0.4f;
    const float top = 0.45f + model.bodyHeight + model.cabinHeight;
    chassis.size = {kBodyWidth + 2.0f * kTrimProud, top - bottom, length + 2.0f * kTrimProud};
    chassis.center = {0.0f, (top + bottom) * 0.5f, 0.0f};
    chassis.cornerRadius = kCornerRadius + kTrimProud;
    auto& body = car.addComponent<engine::Rigidbody>();
    body.mass = 1200.0f;
    body.centerOfMass = {0.0f, 0.45f, 0.1f};
    body.neverSleep = true;
    body.friction = 0.1f;
    body.bounciness = 0.2f;
    body.setAngularDrag(0.3f);
    // The seat before the car, so that what it reads from the player reaches the car that frame.
    car.addComponent<kits::CarControls>();
    auto& drive = car.addComponent<kits::Car>();
    drive.engineForce = model.engineForce;
    drive.enginePower = model.enginePower;
    drive.topSpeed = model.topSpeed;
    drive.axleOffset = axleOffsetOf(model);
    car.addComponent<engine::AudioSource>();
    car.addComponent<kits::EngineSound>();

    buildCarLooks(car, model);

    const float bodyTop = 0.45f + model.bodyHeight;
    // The level camera's fixed views from the car: over the bonnet, and high above the boot
    // to see round corners.
    auto& views = car.addComponent<game::camswitch>();
    const auto viewpoint = [&](const char* viewName, glm::vec3 at, float tilt) {
        auto& view = car.createChild(viewName);
        view.transform().setLocalPosition(at);
        view.transform().setLocalEulerAngles({tilt, 0.0f, 0.0f});
        views.cameraSwitchView.push_back(&view);
    };
    viewpoint("BonnetView", {0.0f, bodyTop + 0.3f, length * 0.5f - 0.3f}, 4.0f);
    viewpoint("HighView", {0.0f, 7.0f, -9.0f}, 30.0f);
    return car;
}

}  // namespace scenes
