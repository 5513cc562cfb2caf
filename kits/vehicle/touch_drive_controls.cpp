/*
 * Turns the fingers on the on-screen controls into one HeldDrive each frame. update() tests the
 * pedals, takes the steering from the current scheme and replaces DriveInputs::screen whole, so a
 * lifted finger lets go without any event of its own. The wheel scheme also remembers between
 * frames which finger holds the wheel; setScheme() and release() forget it. release() clears the
 * output too, and runs when the component or its canvas is disabled.
 */
#include "kits/vehicle/touch_drive_controls.h"

#include <algorithm>

#include "engine/app/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "kits/vehicle/drive_inputs.h"

namespace kits {

void TouchDriveControls::awake() {
    m_input = world().system<engine::Input>();
    m_drive = &DriveInputs::of(world());
}

void TouchDriveControls::setScheme(TouchScheme scheme) {
    m_scheme = scheme;
    for (const auto* button : {&leftButton, &rightButton}) {
        if (engine::GameObject* shown = button->get())
            shown->setActive(scheme == TouchScheme::Buttons);
    }
    if (engine::GameObject* wheel = steeringWheel.get())
        wheel->setActive(scheme == TouchScheme::SteeringWheel);
    // Without this, a finger still down when the wheel scheme comes back would go on steering from
    // anywhere on the screen.
    m_wheelFinger.reset();
}

void TouchDriveControls::resetCar() {
    if (m_input) m_input->tap(engine::Key::Reset);
}

// A control that is null, hidden or without a rectangle counts as untouched. Any finger will do,
// so one finger over two overlapping controls presses both. m_input must not be null here, which
// update() checks first.
bool TouchDriveControls::touched(const engine::GameObject* control) const {
    if (!control || !control->activeInHierarchy()) return false;
    const auto* ui = world().system<engine::UiSystem>();
    if (!ui) return false;
    const std::optional<engine::Rect> rect = ui->rectOf(*control);
    if (!rect) return false;
    return std::any_of(m_input->touches().begin(), m_input->touches().end(),
                       [&](const auto& touch) { return rect->contains(touch.second); });
}

// Gives the steering from -1 to 1, and 0 while no finger holds the wheel or the wheel is not
// shown.
float TouchDriveControls::wheelSteer() {
    const engine::GameObject* wheel = steeringWheel.get();
    const auto* ui = world().system<engine::UiSystem>();
    if (!wheel || !wheel->activeInHierarchy() || !ui) return 0.0f;
    const std::optional<engine::Rect> rect = ui->rectOf(*wheel);
    if (!rect) return 0.0f;
    const auto& touches = m_input->touches();
    // The finger that took the wheel keeps it wherever it drags; another one only takes a free
    // wheel by landing on it, so the pedal's finger never turns it.
    if (m_wheelFinger && !touches.contains(*m_wheelFinger)) m_wheelFinger.reset();
    if (!m_wheelFinger) {
        for (const auto& [id, at] : touches) {
            if (rect->contains(at)) {
                m_wheelFinger = id;
                break;
            }
        }
    }
    if (!m_wheelFinger) return 0.0f;
    // The steering follows the finger's distance from the wheel's centre, not from where the drag
    // began. With a wheel 200 wide and wheelTravel 0.5, halfWidth is 50: a finger 25 to the right
    // gives 0.5, and one 80 to the right is clamped to 1. The floor of 1 avoids a division by
    // zero.
    const float halfWidth = std::max(rect->width * 0.5f * wheelTravel, 1.0f);
    const float offset = touches.at(*m_wheelFinger).x - rect->center().x;
    return std::clamp(offset / halfWidth, -1.0f, 1.0f);
}

void TouchDriveControls::update() {
    if (!m_input) return;
    const auto* canvas = gameObject().getComponent<engine::Canvas>();
    // An object without a Canvas counts as enabled.
    if (canvas && !canvas->enabled()) {
        release();
        return;
    }
    const auto pressed = [&](const engine::Ref<engine::GameObject>& control) {
        return touched(control.get()) ? 1.0f : 0.0f;
    };
    HeldDrive drive;
    // Both pedals together cancel out: 1 - 1 gives 0.
    drive.throttle = pressed(throttlePedal) - pressed(brakePedal);
    switch (m_scheme) {
        case TouchScheme::Buttons:
            drive.steer = pressed(rightButton) - pressed(leftButton);
            drive.steerStepped = true;
            break;
        case TouchScheme::Tilt:
            // With no tilt reading the car steers straight.
            drive.steer = std::clamp(m_input->tilt.value_or(0.0f), -1.0f, 1.0f);
            break;
        case TouchScheme::SteeringWheel:
            drive.steer = wheelSteer();
            showWheelAt(drive.steer);
            break;
    }
    m_drive->screen = drive;
}

void TouchDriveControls::showWheelAt(float steer) {
    const engine::GameObject* wheel = steeringWheel.get();
    engine::GameObject* knob = wheelKnob.get();
    if (!wheel || !knob) return;
    const auto* wheelRect = wheel->getComponent<engine::RectTransform>();
    auto* knobRect = knob->getComponent<engine::RectTransform>();
    if (!wheelRect || !knobRect) return;
    // The knob can slide by half the difference of the widths before its edge would pass the
    // wheel's: for 200 and 60 that is 70, so a steer of -0.5 puts it at -35.
    const float reach = (wheelRect->sizeDelta.x - knobRect->sizeDelta.x) * 0.5f;
    knobRect->anchoredPosition.x = steer * reach;
}

void TouchDriveControls::release() {
    m_wheelFinger.reset();
    showWheelAt(0.0f);
    // m_drive is null until awake() has run.
    if (m_drive) m_drive->screen = {};
}

void TouchDriveControls::onDisable() {
    release();
}

}  // namespace kits
