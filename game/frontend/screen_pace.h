#pragma once

#include "engine/scene/component.h"

namespace game {

/// A calm screen's pace, for its scene's whole life: the frames a second it asks the window
/// for, and how many pixels its 3D view may move on screen between drawings (0: every change
/// is drawn). Both go back to the defaults when the scene goes, so a running level draws
/// every frame in full.
class ScreenPace : public engine::Component {
  public:
    int framesPerSecond = 60;
    float sceneRedrawStep = 0.0f;

  protected:
    void start() override;
    void onDestroy() override;
};

}  // namespace game
