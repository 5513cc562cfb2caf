#include "kits/vehicle/car_controls.h"

#include <algorithm>

#include "engine/app/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace kits {

void CarControls::awake() {
    m_input = world().system<engine::Input>();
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
        car->input = *m_pilot;
        car->source = ControlSource::Automation;
        return;
    }
    const engine::Input* input = m_input;
    if (!input) return;
    const auto key = [&](engine::Key k) { return input->held(k) ? 1.0f : 0.0f; };
    const engine::Input::HeldDrive& held = input->heldDrive;
    const engine::Input::HeldDrive& screen = input->screenDrive;
    const float throttle = key(engine::Key::Up) - key(engine::Key::Down) + input->throttleTrigger -
                           input->brakeTrigger + held.throttle + screen.throttle;
    const float steer = key(engine::Key::Right) - key(engine::Key::Left) + input->stick.x +
                        held.steer + screen.steer;
    car->input.throttle = std::clamp(throttle, -1.0f, 1.0f);
    car->input.steer = std::clamp(steer, -1.0f, 1.0f);
    car->input.brake = std::clamp(held.brake + screen.brake, 0.0f, 1.0f);
    car->input.handbrake = input->held(engine::Key::Space);

    const auto holds = [](const engine::Input::HeldDrive& d) {
        return d.throttle != 0.0f || d.steer != 0.0f || d.brake != 0.0f;
    };
    const bool gamepad =
        input->throttleTrigger > 0.0f || input->brakeTrigger > 0.0f || input->stick.x != 0.0f;
    car->source = holds(held)     ? ControlSource::Automation
                  : holds(screen) ? ControlSource::Buttons
                  : gamepad       ? ControlSource::Gamepad
                                  : ControlSource::Keyboard;
}

// A taken seat tells the input that the arrows are the car's, not the interface's.
void CarControls::onEnable() {
    if (m_input) m_input->addDrivingSeat();
}

void CarControls::onDisable() {
    if (m_input) m_input->removeDrivingSeat();
    // Whatever was held last must not keep pushing the car while nobody may drive it.
    if (Car* driven = car()) driven->input = {};
}

}  // namespace kits
