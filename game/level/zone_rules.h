#pragma once

#include "engine/scene/game_object.h"
#include "game/level/game_manager.h"

namespace game {

/// Whether a zone may still pay or end the run: only while it runs, before any win or loss.
/// Once a level is lost (even while its passenger boards) or won, every zone stays quiet, so
/// that no second crossing pays again and a lost level cannot be won.
inline bool runIsOpen(const GameManager& gm) {
    return gm.runState() == RunState::Running && !gm.failer && !gm.levelup;
}

/// Adds to the run's points, the target of the score counter on the controller's object.
void addScore(GameManager& gm, int points);

/// The run's points so far, 0 when the scene has no counter.
int scoreOf(const GameManager& gm);

/// Switches off the first trigger of type T on `object`: the zone counts once.
template <class T>
void switchOffTrigger(engine::GameObject& object) {
    if (auto* volume = object.getComponent<T>()) volume->setEnabled(false);
}

}  // namespace game
