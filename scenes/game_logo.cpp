/*
 * Draws the front end's shared artwork from plain interface boxes, panels and labels.
 * buildGameLogo lays its pieces out at fixed offsets under one root, then switches off press
 * handling on the finished tree; backdropCanvas is independent of it and returns a canvas for the
 * caller to fill.
 */
#include "scenes/game_logo.h"

#include "engine/scene/scene.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

constexpr glm::vec4 kGlass{0.55f, 0.78f, 0.95f, 1.0f};
constexpr glm::vec4 kChecker{0.12f, 0.12f, 0.14f, 1.0f};

// Objects without an Image are skipped but their children are still visited. Only children that
// exist at the time of the call are reached, so it has to run after the last piece is added.
void passPressesThrough(engine::GameObject& object) {
    if (auto* image = object.getComponent<engine::Image>()) image->raycastTarget = false;
    for (const auto& child : object.children()) passPressesThrough(*child);
}

}  // namespace

engine::GameObject& buildGameLogo(engine::GameObject& parent, glm::vec2 position, float scale) {
    using namespace ui;
    auto& logo = box(parent, "Logo", position, {560, 300});
    // Scaling the root resizes all pieces together, so the offsets below stay in unscaled 560 ×
    // 300 units.
    logo.transform().setLocalScale({scale, scale, 1.0f});
    // The cab, seen from the side: body, cabin with two windows, roof sign, wheels, kerb.
    panel(logo, "Kerb", {0, 40}, {520, 14}, {0.55f, 0.57f, 0.62f, 1.0f}, "");
    auto& body = panel(logo, "Body", {0, -10}, {360, 80}, colors::kAccent);
    auto& cabin = panel(logo, "Cabin", {-10, -70}, {220, 60}, colors::kAccent);
    // Window offsets count from the cabin, not the logo: {55, 6} here lands at {45, -64} in the
    // logo.
    panel(cabin, "FrontWindow", {55, 6}, {90, 40}, kGlass);
    panel(cabin, "RearWindow", {-55, 6}, {90, 40}, kGlass);
    auto& sign = panel(logo, "RoofSign", {-10, -112}, {90, 26}, {1.0f, 1.0f, 1.0f, 1.0f});
    label(sign, "Taxi", "TAXI", {0, 0}, {90, 26}, 18).color = colors::kInk;
    // Centres run from -150 to 150 in steps of 60. Odd checks take the body's own colour, so only
    // those at -150, -30 and 90 show dark.
    for (int i = 0; i < 6; ++i) {
        const float x = -150.0f + 60.0f * static_cast<float>(i);
        panel(body, "Check", {x, 0}, {30, 16}, i % 2 ? colors::kAccent : kChecker, "");
    }
    panel(logo, "FrontWheel", {110, 30}, {64, 64}, colors::kInk, "wheel-dot");
    panel(logo, "RearWheel", {-110, 30}, {64, 64}, colors::kInk, "wheel-dot");
    panel(logo, "Headlight", {172, -24}, {16, 18}, {1.0f, 0.96f, 0.7f, 1.0f});
    auto& name = label(logo, "Name", "CURBSIDE", {0, 110}, {560, 90}, 84);
    name.bold = true;
    name.color = colors::kAccent;
    // A logo is a picture, not a control: presses pass through every piece of it.
    passPressesThrough(logo);
    return logo;
}

engine::GameObject& backdropCanvas(engine::Scene& scene, const char* name, int sortOrder) {
    auto& layer = ui::canvas(scene, name, sortOrder);
    auto& backdrop =
        ui::panel(layer, "Backdrop", {0, 0}, {1280, 720}, {0.05f, 0.07f, 0.13f, 1.0f}, "");
    backdrop.getComponent<engine::RectTransform>()->cover();
    return layer;
}

}  // namespace scenes
