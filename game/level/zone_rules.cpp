/*
 * Keeps the run's points in the score component on the controller's object; without one, added
 * points are dropped. Sums stop at the integer limits instead of wrapping.
 */
#include "game/level/zone_rules.h"

#include "game/level/score_update.h"
#include "game/state/saved_state.h"

namespace game {

void addScore(GameManager& gm, int points) {
    if (auto* score = gm.gameObject().getComponent<ScoreUpdate>())
        score->scoregot = saturatingAdd(score->scoregot, points);
}

int scoreOf(const GameManager& gm) {
    const auto* score = gm.gameObject().getComponent<ScoreUpdate>();
    return score ? score->scoregot : 0;
}

}  // namespace game
