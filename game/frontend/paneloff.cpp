#include "game/frontend/paneloff.h"

#include "engine/scene/game_object.h"

namespace game {

// Hiding the panel drops the pending wait with the panel's sequences, so each showing gets its
// own full 4.5 seconds.
void paneloff::onEnable() {
    startSequence(turnthisoff());
}

engine::TimedSequence paneloff::turnthisoff() {
    co_await engine::seconds(4.5f);
    gameObject().setActive(false);
}

}  // namespace game
