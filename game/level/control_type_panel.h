#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "kits/vehicle/touch_drive_controls.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameManager;

/// The choice of driving controls in the level's settings: `Settingbtn` opens the three
/// choices and greys out the settings panel, each choice closes them again. The choice is given
/// to the on-screen controls (`controls`) and saved ("ControlType"), so the next level starts
/// with it. The choice in use is named on the panel (`currentChoice`) and ticked among the
/// choices.
class ControlTypePanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Setting;  ///< the settings panel, with a canvas group
    engine::Ref<engine::GameObject> ButtonControls;
    engine::Ref<engine::GameObject> Accelerometer;
    engine::Ref<engine::GameObject> Steeringwheel;
    engine::Ref<kits::TouchDriveControls> controls;
    engine::Ref<engine::Text> currentChoice;  ///< the panel's line naming the steering in use
    engine::Ref<GameManager> gm;              ///< plays the clicks

    void Settingbtn();
    void UseSimpleButtons();
    void UseAccelerometer();
    void UseSteeringWheel();

  protected:
    void start() override;

  private:
    void choose(kits::TouchScheme scheme);
    void showChoices(bool shown);
    void markChoice(kits::TouchScheme scheme);
};

}  // namespace game
