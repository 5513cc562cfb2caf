/*
 * Steps the shown score towards the collected one, at most one point a frame: upwards at the
 * timer's pace, downwards on every frame.
 */
#include "game/level/score_update.h"

#include <string>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"

namespace game {

namespace {
constexpr float kStepSeconds = 0.05f;  // one point each, so about twenty a second
}

void ScoreUpdate::update() {
    const GameManager* gm = gameObject().getComponent<GameManager>();
    engine::Text* text = gm ? gm->ScoreObtainedtext.get() : nullptr;
    if (displayscore == scoregot) {
        if (text) text->transform().setLocalScale(glm::vec3{restScale});
        return;
    }
    if (displayscore < scoregot) {
        timer += world().time().deltaTime();
        if (timer > kStepSeconds) {
            ++displayscore;
            // Subtracting instead of zeroing keeps the remainder: 0.06 s gives one point and
            // leaves 0.01 s towards the next, so the pace stays even.
            timer -= kStepSeconds;
        }
    } else {
        --displayscore;
    }
    if (text) {
        text->transform().setLocalScale(glm::vec3{climbScale});
        text->text = std::to_string(displayscore);
    }
}

}  // namespace game
