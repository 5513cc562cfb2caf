#include "kits/vehicle/car_controls.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/app/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "kits/vehicle/drive_inputs.h"

namespace kits {

void CarControls::awake() {
    m_input = world().system<engine::Input>();
    m_drive = &DriveInputs::of(world());
}

Car* CarControls::car() {
    if (!m_car) m_car = gameObject().getComponent<Car>();
    return m_car.get();
}

void CarControls::update() {
    Car* car = this->car();
    if (!car) return;
    // While time stands still (a pause, a popup) nothing moves, and the car is not set right
    // either: that would be a move the player never sees happen.
    if (m_input && m_input->down(engine::Key::Reset) && world().time().timeScale() > 0.0f) {
        car->resetIfStill();
    }
    if (m_pilot) {
        m_stepSteer = 0.0f;
        car->input = *m_pilot;
        car->source = ControlSource::Automation;
        return;
    }
    const engine::Input* input = m_input;
    if (!input) return;
    const auto key = [&](engine::Key k) { return input->held(k) ? 1.0f : 0.0f; };
    const HeldDrive& held = m_drive->held;
    const HeldDrive& screen = m_drive->screen;
    const float throttle = key(engine::Key::Up) - key(engine::Key::Down) + input->throttleTrigger -
                           input->brakeTrigger + held.throttle + screen.throttle;
    const float stepped = std::clamp(key(engine::Key::Right) - key(engine::Key::Left) +
                                         (screen.steerStepped ? screen.steer : 0.0f),
                                     -1.0f, 1.0f);
    const float steer = easeSteps(*car, stepped) + input->stick.x + held.steer +
                        (screen.steerStepped ? 0.0f : screen.steer);
    car->input.throttle = std::clamp(throttle, -1.0f, 1.0f);
    car->input.steer = std::clamp(steer, -1.0f, 1.0f);
    car->input.brake = std::clamp(held.brake + screen.brake, 0.0f, 1.0f);
    car->input.handbrake = input->held(engine::Key::Space);

    const auto holds = [](const HeldDrive& d) {
        return d.throttle != 0.0f || d.steer != 0.0f || d.brake != 0.0f;
    };
    const bool gamepad =
        input->throttleTrigger > 0.0f || input->brakeTrigger > 0.0f || input->stick.x != 0.0f;
    car->source = holds(held)     ? ControlSource::Automation
                  : holds(screen) ? ControlSource::Buttons
                  : gamepad       ? ControlSource::Gamepad
                                  : ControlSource::Keyboard;
}

float CarControls::easeSteps(const Car& car, float stepped) {
    // Turning in further the way it is turned goes at the hand's pace; anything else (letting
    // go, turning the other way) first comes back at the quicker pace of a wheel let go.
    const float dt = world().time().deltaTime();
    const bool turningIn = stepped != 0.0f && stepped * m_stepSteer >= 0.0f &&
                           std::abs(stepped) >= std::abs(m_stepSteer);
    const float rate = dt / std::max(turningIn ? steerRampSeconds : steerReturnSeconds, 1e-3f);
    m_stepSteer += std::clamp(stepped - m_stepSteer, -rate, rate);
    const float v = std::max(std::abs(car.speed()), 0.1f);
    const float turnRate = std::min(keyTurnRate, glm::degrees(keyCornering / v));
    return m_stepSteer * car.steerForTurnRate(turnRate);
}

// A taken seat claims the keys: the arrows are the car's, not the interface's.
void CarControls::onEnable() {
    if (m_input) m_input->claimKeys();
}

void CarControls::onDisable() {
    if (m_input) m_input->releaseKeys();
    m_stepSteer = 0.0f;
    // Whatever was held last must not keep pushing the car while nobody may drive it.
    if (Car* driven = car()) driven->input = {};
}

}  // namespace kits
