#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

class GameManager;

/// On the waiting passenger: completes the pick-up when the passenger touches the car's door
/// (a trigger tagged "startFalse"): the driving view comes back, the car is let go and the
/// passenger's talk with the driver begins. Nothing is given back once the run has ended (a
/// loss while the passenger walked leaves the car held behind the failure popup).
class passngrMove : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    int Mode = 0;
    int storylevel = 0;

    /// The passenger is at the door: gives the car back. Runs once.
    void pasgrmove();
    bool boarded() const { return m_boarded; }

  protected:
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;

  private:
    void restoreDrivingView(GameManager& g);
    bool m_boarded = false;
};

}  // namespace game
