#pragma once

#include <array>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/timed_sequence.h"
#include "engine/ui/image.h"

namespace game {

class GameManager;

/// The pick-up zone. Its first child is the waiting passenger. The run's car entering it
/// (tagged "Player") is re-tagged "CAR" and held, the boarding camera takes the view and the
/// passenger walks to the car's door (passngrMove completes the boarding there); the seated
/// passenger shows, the door opens and the guidance arrow turns to the finish. The zone works
/// once: its trigger goes off at the pick-up.
class BoxDetect : public engine::Component {
  public:
    /// Seconds from the pick-up after which a passenger who has not reached the door boards
    /// anyway, so that a car never stays held for good.
    static constexpr float kBoardingTimeout = 15.0f;

    engine::Ref<GameManager> gm;
    engine::Ref<engine::Image> splashimage;  ///< the full-screen image of the fades
    int Mode = 0;
    int storylevel = 0;
    /// The seated passengers; left empty by the scene, taken from the run's car's InnerCar when
    /// the scene loads, since which car picks up is the garage's choice.
    std::array<engine::Ref<engine::GameObject>, 5> Inplayer;

    /// Fades `splashimage` in over a second and out again from half a second on: a cut.
    void screenfadeout();
    void screenfadeout2();

    /// Whether a pick-up has begun in this zone.
    bool pickedUp() const { return m_pickedUp; }

  protected:
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;

  private:
    engine::TimedSequence waitforpickUP();
    engine::TimedSequence waitForStory(int storyLevel);
    void clearArrowPickup();
    void showSeated();
    engine::GameObject* passenger() const;

    bool m_pickedUp = false;
};

}  // namespace game
