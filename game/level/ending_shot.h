#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// A story ending's camera. Each time it is shown it finds the story car where it stopped and
/// frames it whole with the places the ending's cast stands and walks, from a little above and
/// from the car's side of the group, so that the cab is in front. It opens on the group a
/// little above the picture's centre with the streets round it, then tilts down while the
/// scene plays until the group sits in the upper part of the picture, where the win's popup
/// leaves the view open when it comes; and drifts a little closer. It also brings the picture
/// up soon from under the story's fade, which covered the cut to it.
class EndingShot : public engine::Component {
  public:
    engine::Ref<engine::GameObject> car;
    std::vector<glm::vec3> cast;           ///< world points the shot keeps in view besides the car
    engine::Ref<engine::GameObject> fade;  ///< the fade panel over the cut (a ScreenFade)
    float revealAfter = 0.35f;             ///< seconds of black after the cut
    float seconds = 8.0f;                  ///< the drift's length
    float elevationDegrees = 14.0f;        ///< how far the camera looks down on the group
    float openingRaiseDegrees = 8.0f;      ///< how far above the picture's centre the group opens
    float raiseDegrees = 24.0f;            ///< … and sits once the tilt is done
    float tiltSeconds = 3.0f;              ///< the win's popup comes after three seconds
    float spanDegrees = 20.0f;             ///< half the angle the group spans across

  protected:
    void onEnable() override;
    void update() override;

  private:
    void place(float progress);

    glm::vec3 m_centre{0.0f};
    glm::vec3 m_back{0.0f, 0.0f, -1.0f};  // from the group towards the camera, on the ground
    float m_distance = 20.0f;
    float m_elapsed = 0.0f;
};

}  // namespace game
