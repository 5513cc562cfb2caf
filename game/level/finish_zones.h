#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace game {

class GameManager;

/// The level's finish: a trigger on the destination that completes the level when the car
/// with its passenger aboard (tagged "CAR") drives in, and starts the circling finish shot.
class FinishLine : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    /// Set at the finish: the finish camera circles the car from then on.
    bool rotate = false;
    /// The car that crossed the finish.
    engine::Ref<engine::GameObject> Player;
    int storylevel = 0;  ///< saved "storylevel", read when the scene loads

  protected:
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;
    /// While `rotate` is set: the finish camera circles the car, looking at it.
    void update() override;

  private:
    void startFinishShot(engine::GameObject& car);
    void playEnding(int storyLevel);
};

/// The finish of a score course: opens only once the run has collected its target points.
class FinishBike : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    bool rotate = false;
    engine::Ref<engine::GameObject> Player;

  protected:
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;
};

/// A second way to the win, on a vehicle: meeting an object tagged "finishline" completes the
/// level, once in a run; meeting one tagged "complete" fades the story's pick-up over to its
/// destination.
class GameSuccess : public engine::Component {
  public:
    engine::Ref<GameManager> gm;

  protected:
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
