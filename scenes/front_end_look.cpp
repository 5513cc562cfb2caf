/*
 * Builds two small interface pieces from ui panels and labels, and hands back the part a caller
 * goes on working with: the text to write the balance into, or the padlock's root object.
 */
#include "scenes/front_end_look.h"

#include "scenes/ui_kit.h"

namespace scenes {

engine::Text& buildCoinCounter(engine::GameObject& canvas) {
    auto& counter = ui::panel(canvas, "Coins", {505, -262}, {230, 70}, ui::colors::kCard);
    ui::panel(counter, "CoinIcon", {-78, 0}, {50, 50}, ui::colors::kAccent, "coin_icon");
    ui::panel(counter, "CoinMark", {-78, 0}, {30, 30}, {0.85f, 0.62f, 0.05f, 1.0f}, "coin_icon");
    auto& number =
        ui::label(counter, "score", "0", {22, 0}, {140, 56}, 34, engine::TextAlignment::MiddleLeft);
    number.bold = true;
    return number;
}

// Each piece is a fraction of size, so the drawing scales as one: at 66 the shackle is about 41
// wide and its hole about 24. The hole is a painted disc, not a cut-out, so its colour has to suit
// what lies behind the lock.
engine::GameObject& buildPadlock(engine::GameObject& parent, glm::vec2 at, float size,
                                 glm::vec4 color, glm::vec4 hole) {
    auto& lock = ui::box(parent, "Padlock", at, {size, size});
    ui::panel(lock, "Shackle", {0, -size * 0.22f}, {size * 0.62f, size * 0.62f}, color, "circle");
    ui::panel(lock, "ShackleHole", {0, -size * 0.22f}, {size * 0.36f, size * 0.36f}, hole,
              "circle");
    ui::panel(lock, "Body", {0, size * 0.18f}, {size * 0.8f, size * 0.56f}, color);
    ui::panel(lock, "Keyhole", {0, size * 0.16f}, {size * 0.12f, size * 0.22f}, hole);
    // The drawing is a picture only: presses go to what lies under it.
    for (const auto& piece : lock.children()) {
        // Only direct children are visited, which is enough while each piece hangs straight from
        // the lock.
        if (auto* image = piece->getComponent<engine::Image>()) image->raycastTarget = false;
    }
    return lock;
}

}  // namespace scenes
