#pragma once

#include <array>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/timed_sequence.h"

namespace game {

/// On a car: shows the level's seated passenger when the car drives into a pick-up point (a
/// trigger tagged "Parking"). Levels 0, 4 and 8 show entry 0, the same one the pick-up zone
/// shows for them, so that the two never disagree about who sits in the car.
class InnerCar : public engine::Component {
  public:
    std::array<engine::Ref<engine::GameObject>, 5> Inplayer;

    /// The entry of Inplayer seated in level `level`, or -1 for a level with none.
    static int seatedFor(int level);
    /// Shows entry `shown` and hides the other four.
    static void showOnly(const std::array<engine::Ref<engine::GameObject>, 5>& models, int shown);

  protected:
    void onTriggerEnter(engine::GameObject& other) override;

  private:
    engine::TimedSequence wait();
};

}  // namespace game
