/*
 * Runs one timed sequence from start that waits startGameAfterSec and then loads the scene named
 * MainMenu.
 */
#include "game/frontend/video_logo_c.h"

#include "engine/scene/world.h"

namespace game {

void VideoLogoC::start() {
    startSequence(StartGame());
}

engine::TimedSequence VideoLogoC::StartGame() {
    co_await engine::seconds(startGameAfterSec);
    world().loadScene("MainMenu");
}

}  // namespace game
