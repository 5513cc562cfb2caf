// The level scene's on-screen driving controls and the choice between them in the settings.
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/control_type_panel.h"
#include "game/level/vehicle_camera.h"
#include "kits/vehicle/touch_drive_controls.h"
#include "scenes/level_scene_parts.h"
#include "scenes/ui_kit.h"

namespace scenes::level_scene {

using game::GameManager;
namespace colors = ui::colors;

namespace {

// A control held rather than pressed: a card with a caption, no button.
engine::GameObject& holdControl(engine::GameObject& parent, const char* name, const char* caption,
                                glm::vec2 at, glm::vec2 size, glm::vec4 color) {
    auto& control = ui::panel(parent, name, at, size, color);
    ui::label(control, "Label", caption, {0, 0}, size, 34);
    return control;
}

}  // namespace

void buildDrivingControls(engine::GameObject& controls, GameManager& gm) {
    // The pedals stand above the minimap on the right, the steering at the bottom left (where
    // the medium banner shows only while driving is off), so that two thumbs reach them.
    auto& drive = controls.addComponent<kits::TouchDriveControls>();
    const glm::vec4 pedal{0.15f, 0.16f, 0.18f, 0.75f};
    drive.throttlePedal = &holdControl(controls, "Accelerator", "▲", {585, -10}, {110, 150},
                                       {0.16f, 0.45f, 0.2f, 0.8f});
    drive.brakePedal =
        &holdControl(controls, "Brake", "▼", {460, 15}, {110, 100}, {0.55f, 0.15f, 0.12f, 0.8f});
    drive.leftButton = &holdControl(controls, "SteerLeft", "◀", {-565, 245}, {120, 120}, pedal);
    drive.rightButton = &holdControl(controls, "SteerRight", "▶", {-425, 245}, {120, 120}, pedal);
    auto& wheel = ui::panel(controls, "SteeringWheel", {-490, 215}, {230, 230}, pedal);
    ui::label(wheel, "Label", "◀            ▶", {0, 0}, {230, 230}, 34);
    auto& knob = ui::panel(wheel, "Knob", {0, 0}, {80, 80}, colors::kAccent);
    knob.getComponent<engine::Image>()->raycastTarget = false;  // the wheel takes the finger
    drive.steeringWheel = &wheel;
    drive.wheelKnob = &knob;
    drive.setScheme(kits::TouchScheme::Buttons);
    // Beside the camera's button: sets a stuck car back in its lane, as R does.
    ui::button(controls, "Reset_button", "↺", {505, -180}, {70, 70}, colors::kNeutral)
        .bind(drive, ENGINE_OP(kits::TouchDriveControls, resetCar));

    // The camera's viewpoints, with the controls because it only matters while driving.
    if (gm.MainCam) {
        if (auto* follow = gm.MainCam->getComponent<game::VehicleCamera>()) {
            ui::button(controls, "CamSwitch_button", "◉", {590, -180}, {70, 70}, colors::kNeutral)
                .bind(*follow, ENGINE_OP(game::VehicleCamera, CamSwitch));
        }
    }
}

void buildControlTypeChoice(engine::GameObject& canvasother, engine::GameObject& settingpanel,
                            GameManager& gm) {
    using P = game::ControlTypePanel;
    settingpanel.addComponent<engine::CanvasGroup>();
    auto& choice = canvasother.addComponent<P>();
    choice.Setting = &settingpanel;
    if (engine::GameObject* line = settingpanel.findChild("CurrentChoice"))
        choice.currentChoice = line->getComponent<engine::Text>();
    choice.gm = &gm;
    if (gm.ControlCanvas)
        choice.controls = gm.ControlCanvas->gameObject().getComponent<kits::TouchDriveControls>();
    ui::button(settingpanel, "ControlsButton", "Controls", {0, 92}, {200, 48}, colors::kAccent)
        .bind(choice, ENGINE_OP(P, Settingbtn));
    // The choices stand beside the panel, outside its greyed-out group.
    struct Choice {
        const char* name;
        const char* caption;
        float y;
        engine::NamedOperation<P> pick;
        engine::Ref<engine::GameObject> P::*field;
    };
    const Choice choices[] = {
        {"ButtonControls", "Buttons", -170, ENGINE_OP(P, UseSimpleButtons), &P::ButtonControls},
        {"Accelerometer", "Tilt", -95, ENGINE_OP(P, UseAccelerometer), &P::Accelerometer},
        {"Steeringwheel", "Wheel", -20, ENGINE_OP(P, UseSteeringWheel), &P::Steeringwheel},
    };
    for (const Choice& c : choices) {
        auto& button =
            ui::button(canvasother, c.name, c.caption, {-200, c.y}, {200, 64}, colors::kGo);
        button.bind(choice, c.pick);
        choice.*c.field = &button.gameObject();
    }
}

}  // namespace scenes::level_scene
