#pragma once

namespace game {

/// The garage's choice of car, for the rest of the run: the index (0 … 6) of the car the level
/// scene places. The garage sets it while the player browses and resets it to 0 on opening.
class gameplay {
  public:
    static inline int count = 0;
};

}  // namespace game
