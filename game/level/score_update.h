#pragma once

#include "engine/scene/component.h"

namespace game {

/// On the level controller's object: makes the controller's `ScoreObtainedtext` count up to
/// the points collected in this run, about twenty a second, shown enlarged while it climbs and
/// back at its resting size once it has caught up.
class ScoreUpdate : public engine::Component {
  public:
    int displayscore = 0;  ///< the value shown
    int scoregot = 0;      ///< points collected in this run; the score zones raise it
    float timer = 0.0f;    ///< seconds towards the next step up
    /// The counter's scale at rest and while it climbs. The interface's rectangles are sized
    /// at scale 1, so the scene gives the same proportion (10 to 7.41354) about 1.
    float restScale = 7.41354f;
    float climbScale = 10.0f;

  protected:
    void update() override;
};

}  // namespace game
