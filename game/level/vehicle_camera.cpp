/*
 * Places the camera in lateUpdate, either trailing the car at a fixed tilt or sitting on one of
 * its viewpoints. Trailing reads the camera's own heading back each frame as the start of the
 * damped turn, so the transform and yVelocity together carry the state between frames. Enabling
 * the component snaps that state behind the car, which is why the brief switch-off saves and
 * restores it.
 */
#include "game/level/vehicle_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/app/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/level/game_manager.h"

namespace game {
namespace {

// The signed turn from `from` to `to` degrees, the shorter way: −180 … 180.
float deltaAngle(float from, float to) {
    // fmod keeps the sign and stays within 360 either way, so one correction is enough: from 350
    // to 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// The heading of a transform about the vertical, in degrees.
float yawOf(const engine::Transform& t) {
    const glm::vec3 f = t.forward();
    // With x as the first argument, heading 0 faces +z and 90 faces +x.
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0.0f) return current;
    // The goal is laid next to `current` without wrapping: from 350 towards 10 it is 370, so the
    // result may pass 360.
    const float goal = current + deltaAngle(current, target);
    const float time = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / time;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long frame cannot make
    // the turn diverge.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - goal;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = goal + (change + temp) * decay;
    // Never overshoot the car's heading: arriving stops the turn.
    if ((goal - current > 0.0f) == (next > goal)) {
        next = goal;
        velocity = 0.0f;
    }
    return next;
}

void VehicleCamera::start() {
    if (!target) {
        if (GameManager* gm = GameManager::inst.get()) target = gm->drivenCar();
    }
    // A snap made on enabling does nothing while `target` is empty, so the pose is set here once
    // the car is known.
    snap();
}

int VehicleCamera::viewpointCount() const {
    const engine::GameObject* car = target.get();
    const auto* views = car ? car->getComponent<camswitch>() : nullptr;
    return views ? static_cast<int>(views->cameraSwitchView.size()) : 0;
}

void VehicleCamera::CamSwitch() {
    Switch += 1;
    // Three viewpoints cycle 1, 2, 3, 0; a car without any stays at 0.
    if (Switch > viewpointCount()) Switch = 0;
}

void VehicleCamera::CameraBugFix() {
    startSequence(CameraBug());
}

engine::TimedSequence VehicleCamera::CameraBug() {
    setEnabled(false);
    co_await engine::seconds(0.01f);
    // Switched on again, the camera would snap behind the car: it carries on from where it
    // held instead, turning as it was.
    const glm::vec3 at = transform().position();
    const glm::quat facing = transform().rotation();
    // Enabling runs snap, which zeroes the rate and recomputes the distance, so both are copied
    // beforehand.
    const float turning = yVelocity;
    const float pulledIn = m_currentDistance;
    setEnabled(true);
    transform().setPosition(at);
    transform().setRotation(facing);
    yVelocity = turning;
    m_currentDistance = pulledIn;
}

void VehicleCamera::snap() {
    const engine::GameObject* car = target.get();
    if (!car) return;
    yVelocity = 0.0f;
    transform().setEulerAngles({Angle, yawOf(car->transform()), 0.0f});
    // With no time passing, the damping returns the heading just set, and this only works out the
    // distance and position.
    follow(0.0f);
}

void VehicleCamera::update() {
    const auto* input = world().system<engine::Input>();
    if (input && input->down(engine::Key::Camera)) CamSwitch();
}

void VehicleCamera::lateUpdate() {
    if (!target) return;
    const float dt = world().time().deltaTime();
    // This range check also guards sitOnViewpoint, which indexes the list and uses the camswitch
    // unchecked.
    if (Switch >= 1 && Switch <= viewpointCount()) {
        sitOnViewpoint(dt);
    } else {
        follow(dt);
    }
}

void VehicleCamera::follow(float dt) {
    const engine::Transform& car = target->transform();
    const float yaw = smoothDampAngle(yawOf(transform()), yawOf(car), yVelocity, smooth, dt);
    transform().setEulerAngles({Angle, yaw, 0.0f});
    // Points backwards and up from the look point: at 14 degrees and 8 m the camera sits about 1.9
    // m above it and 7.8 m behind.
    const glm::vec3 direction = transform().rotation() * glm::vec3{0.0f, 0.0f, -1.0f};
    const glm::vec3 lookPoint = car.position() + glm::vec3{0.0f, height, 0.0f};
    float d = distance;
    if (lineOfSightMask != 0) {
        if (auto* physics = world().system<engine::PhysicsWorld>()) {
            if (auto hit = physics->raycast(lookPoint, direction, distance, lineOfSightMask))
                d = hit->distance;
        }
    }
    m_currentDistance = d;
    transform().setPosition(lookPoint + direction * d);
}

void VehicleCamera::sitOnViewpoint(float dt) {
    const auto& views = target->getComponent<camswitch>()->cameraSwitchView;
    const engine::GameObject* view = views[static_cast<size_t>(Switch - 1)].get();
    if (!view) return;
    transform().setPosition(view->transform().position());
    // At 60 frames a second this closes a twelfth of the remaining turn; the cap stops frames over
    // 0.2 s from overshooting.
    const float share = std::min(5.0f * dt, 1.0f);
    glm::quat from = transform().rotation();
    glm::quat to = view->transform().rotation();
    if (glm::dot(from, to) < 0.0f) to = -to;  // the short way round
    transform().setRotation(glm::normalize(from * (1.0f - share) + to * share));
}

}  // namespace game
