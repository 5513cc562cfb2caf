/*
 * Maps the driving scheme between the save and the on-screen controls. On load the saved number is
 * turned into a scheme and applied. Later each of the three buttons goes through `choose`, which
 * closes the choices, saves the scheme and hands it to the controls at once.
 */
#include "game/level/control_type_panel.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/level/game_manager.h"
#include "game/level/level_ui.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {
namespace {

// Reads back the number that `choose` casts from the enumerator, so the cases must stay in step
// with the values of TouchScheme.
kits::TouchScheme schemeOf(std::int32_t saved) {
    switch (saved) {
        case 1:
            return kits::TouchScheme::Tilt;
        case 2:
            return kits::TouchScheme::SteeringWheel;
        default:
            return kits::TouchScheme::Buttons;  // absent or unknown: the plainest controls
    }
}

}  // namespace

void ControlTypePanel::start() {
    showChoices(false);
    if (kits::TouchDriveControls* live = controls.get())
        live->setScheme(schemeOf(SavedState::of(world()).getInt(keys::kControlType)));
}

void ControlTypePanel::showChoices(bool shown) {
    ui::show(ButtonControls, shown);
    ui::show(Accelerometer, shown);
    ui::show(Steeringwheel, shown);
}

void ControlTypePanel::Settingbtn() {
    if (gm) gm->Play_ButtonClickSound();
    ui::setInteractable(Setting, false);
    showChoices(true);
}

void ControlTypePanel::choose(kits::TouchScheme scheme) {
    if (gm) gm->Play_ButtonClickSound();
    ui::setInteractable(Setting, true);
    showChoices(false);
    SavedState::of(world()).setInt(keys::kControlType, static_cast<std::int32_t>(scheme));
    // The choice is already saved, so without live controls it still takes effect at the next
    // load.
    if (kits::TouchDriveControls* live = controls.get()) live->setScheme(scheme);
}

void ControlTypePanel::UseSimpleButtons() {
    choose(kits::TouchScheme::Buttons);
}

void ControlTypePanel::UseAccelerometer() {
    choose(kits::TouchScheme::Tilt);
}

void ControlTypePanel::UseSteeringWheel() {
    choose(kits::TouchScheme::SteeringWheel);
}

}  // namespace game
