/*
 * Keeps the saved number, the on-screen controls and the panel's texts on one steering scheme. At
 * start the saved number is read and applied; later Settingbtn opens the choices, and the Use
 * methods all go through choose, which closes them, saves, applies and marks again. Controls or
 * labels that are not there are skipped, and the choice is still saved.
 */
#include "game/level/control_type_panel.h"

#include <string>
#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/level_ui.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {
namespace {

// choose saves the enum's own number, so these cases must agree with TouchScheme's values, or a
// saved choice would come back as another.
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

const char* nameOf(kits::TouchScheme scheme) {
    switch (scheme) {
        case kits::TouchScheme::Tilt:
            return "Tilt";
        case kits::TouchScheme::SteeringWheel:
            return "Wheel";
        default:
            return "Buttons";
    }
}

// In UTF-8 the tick takes three bytes and the space one, so size() is 4 and erasing that many
// removes the whole prefix.
constexpr std::string_view kTick = "✓ ";

}  // namespace

void ControlTypePanel::start() {
    showChoices(false);
    const kits::TouchScheme scheme = schemeOf(SavedState::of(world()).getInt(keys::kControlType));
    if (kits::TouchDriveControls* live = controls.get()) live->setScheme(scheme);
    markChoice(scheme);
}

void ControlTypePanel::markChoice(kits::TouchScheme scheme) {
    if (engine::Text* line = currentChoice.get())
        line->text = std::string("Steering: ") + nameOf(scheme);
    const std::pair<engine::GameObject*, kits::TouchScheme> choices[] = {
        {ButtonControls.get(), kits::TouchScheme::Buttons},
        {Accelerometer.get(), kits::TouchScheme::Tilt},
        {Steeringwheel.get(), kits::TouchScheme::SteeringWheel},
    };
    for (const auto& [choice, its] : choices) {
        engine::GameObject* label = choice ? choice->findChild("Label") : nullptr;
        auto* text = label ? label->getComponent<engine::Text>() : nullptr;
        if (!text) continue;
        std::string caption = text->text;
        // An earlier tick comes off first, so marking twice never stacks two, and a label that is
        // no longer chosen returns to its plain caption.
        if (caption.starts_with(kTick)) caption.erase(0, kTick.size());
        text->text = its == scheme ? std::string(kTick) + caption : caption;
    }
}

void ControlTypePanel::showChoices(bool shown) {
    ui::show(ButtonControls, shown);
    ui::show(Accelerometer, shown);
    ui::show(Steeringwheel, shown);
}

void ControlTypePanel::Settingbtn() {
    if (gm) gm->Play_ButtonClickSound();
    // The panel stays greyed out until choose turns it back on.
    ui::setInteractable(Setting, false);
    showChoices(true);
}

void ControlTypePanel::choose(kits::TouchScheme scheme) {
    if (gm) gm->Play_ButtonClickSound();
    ui::setInteractable(Setting, true);
    showChoices(false);
    SavedState::of(world()).setInt(keys::kControlType, static_cast<std::int32_t>(scheme));
    if (kits::TouchDriveControls* live = controls.get()) live->setScheme(scheme);
    markChoice(scheme);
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
