/*
 * Starts a coroutine on enable that runs two cross-fades on the object's image with one game-time
 * wait between them.
 */
#include "game/level/screen_fade.h"

#include "engine/scene/game_object.h"
#include "engine/scene/timed_sequence.h"
#include "engine/ui/image.h"

namespace game {

void ScreenFade::onEnable() {
    startSequence(fade());
}

engine::TimedSequence ScreenFade::fade() {
    auto* image = gameObject().getComponent<engine::Image>();
    if (!image) co_return;
    image->crossFadeAlpha(1.0f, 0.0f, false);
    co_await engine::seconds(holdSeconds);
    // The image is fetched again because it may have gone during the wait.
    if ((image = gameObject().getComponent<engine::Image>()))
        image->crossFadeAlpha(0.0f, clearSeconds, false);
}

}  // namespace game
