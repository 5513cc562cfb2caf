#pragma once

#include "engine/scene/world.h"

namespace game {

/// Pays everything a watched rewarded video was asked for: the free-coin flag (+10 coins), the
/// garage's "player" key (+100 coins) and a level skip ("skplvl"), in that order. One video can
/// pay several; what is not set is left alone. Game thread only.
void grantVideoReward(engine::World& world);

/// How many rewarded videos the run has paid for. A screen that waits for the reward of the
/// video it asked for compares the count from before its ask with the count now.
class VideoRewardTally : public engine::WorldSystem {
  public:
    int granted() const { return m_granted; }
    void count() { ++m_granted; }
    static VideoRewardTally& of(engine::World& world);

  private:
    int m_granted = 0;
};

}  // namespace game
