#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/overlay_draw_list.h"
#include "engine/render/render_components.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "kits/minimap/minimap.h"
#include "tests/scenes/level_scene_fixture.h"

namespace {

using game::GameManager;

using LevelSceneHudTest = testing_support::LevelSceneFixture;

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0 to
// 10 and one starting at 10 pass as separate.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Climbs the parent chain, counting the object itself as within the root. A null object gives
// false.
bool isWithin(const engine::GameObject* object, const engine::GameObject& root) {
    for (; object; object = object->parent())
        if (object == &root) return true;
    return false;
}

// The medium rectangle shows behind the pause, info and failure popups; wherever it sits, no
// button of the level (any popup's, the help's, the heads-up display's) may lie under it.
TEST_F(LevelSceneHudTest, TheMediumRectangleCoversNoControlOfTheLevel) {
    GameManager& gm = enterLevel({{"Level", 2}, {"OnBoardMs", 1}});
    startRun(gm);
    gm.PauseMenu();
    frames(2);
    const auto banners = sdk().banners();
    ASSERT_TRUE(std::ranges::any_of(banners, [](const std::string& b) {
        return b.starts_with("mrec:");
    })) << "the pause shows the medium rectangle";
    engine::GameObject& mrec = object("AdMediumRectangle");
    ASSERT_TRUE(mrec.activeInHierarchy());
    engine::UiSystem& ui = engine.ui();
    // Rectangles are read only after a layout. The ad's is kept for the whole loop, while each
    // button's is read anew.
    ui.layout();
    const engine::Rect ad = *ui.rectOf(mrec);

    // Buttons are gathered before any is shown, so no object is switched on or off while the scene
    // is being walked.
    std::vector<engine::Button*> buttons;
    world().activeScene()->forEachObject([&](engine::GameObject& o) {
        if (auto* button = o.getComponent<engine::Button>()) buttons.push_back(button);
    });
    std::set<std::string> checked;
    for (engine::Button* button : buttons) {
        engine::GameObject& object = button->gameObject();
        SCOPED_TRACE(object.parent() ? object.parent()->name() + "/" + object.name()
                                     : object.name());
        // Shown with everything above it, as the player meets it.
        std::vector<engine::GameObject*> shown;
        // Only objects that were off are switched on and remembered, so the undo leaves alone
        // those that were already showing.
        for (engine::GameObject* at = &object; at; at = at->parent()) {
            if (!at->activeSelf()) {
                at->setActive(true);
                shown.push_back(at);
            }
        }
        ui.layout();
        const engine::Rect rect = *ui.rectOf(object);
        EXPECT_FALSE(overlap(rect, ad)) << "at " << rect.x << ", " << rect.y << " (" << rect.width
                                        << " × " << rect.height << ")";
        // Asks what a press at the button's centre would reach. This also catches a child of the
        // ad that reaches beyond the ad's own rectangle; hitting nothing or something else is
        // accepted here.
        const engine::Graphic* top = ui.raycast(rect.center());
        EXPECT_FALSE(top && isWithin(&top->gameObject(), mrec));
        checked.insert(object.name());
        // Undone from the outermost parent inwards, so the next button starts from the same paused
        // screen.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) (*it)->setActive(false);
    }
    // Guards against a loop that passes because it visited too little: buttons from the popups and
    // the heads-up display must all have been measured.
    for (const char* name :
         {"Resume_button", "PauseHome_button", "Hideinfo_button", "Restart_button",
          "SuccessRestart_button", "Watch_button", "BuyCarNo_button", "LvlInfoOk_button",
          "Pause_button", "infoBtn", "SettingsButton", "AddFuelBtn"}) {
        EXPECT_TRUE(checked.contains(name)) << name;
    }
}

// What the running level's map hands to the screen: its target in a shape of its own, pulsing,
// and the car as an arrow in a colour no target has.
TEST_F(LevelSceneHudTest, TheRunningMapShowsThePickUpAsAPulsingDiamondAndTheCarAsAnArrow) {
    GameManager& gm = enterLevel({{"Level", 2}, {"OnBoardMs", 1}});
    startRun(gm);
    frames(2);
    const auto overlays = engine::OverlayDrawList::of(world()).overlays();
    ASSERT_EQ(overlays.size(), 1u);
    const auto& dots = overlays[0].dots;
    ASSERT_FALSE(dots.empty());
    using Shape = engine::OverlayDrawList::Shape;
    // The car is expected as the last dot in the list, and its colour is the one the pick-up is
    // compared with below.
    EXPECT_EQ(dots.back().shape, Shape::Arrow);
    const auto pickUp = std::ranges::find_if(
        dots, [](const auto& dot) { return dot.shape == Shape::Diamond && dot.pulsing; });
    ASSERT_NE(pickUp, dots.end());
    EXPECT_NE(pickUp->color, dots.back().color);

    // The star and the finish are read from their markers, because the dots in the list carry no
    // names to find them by.
    const auto* star = object("Stars[2]").getComponent<kits::MinimapMarker>();
    const auto* finish =
        object("Levels[2]").findChild("Finish")->getComponent<kits::MinimapMarker>();
    EXPECT_FALSE(star->target) << "the star sits on the pick-up: only the pick-up pulses";
    EXPECT_TRUE(finish->target);
}

// The map's picture sits inside its grey frame, a rim all round, whatever the screen's shape:
// the interface is a 16:9 canvas fitted into the screen, the camera's viewport a share of it.
TEST_F(LevelSceneHudTest, TheMapsPictureStaysInsideItsFrameOnEveryScreenShape) {
    GameManager& gm = enterLevel({{"Level", 2}, {"OnBoardMs", 1}});
    startRun(gm);
    for (const glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{1600, 600},
                                    glm::ivec2{844, 390}, glm::ivec2{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        engine.ui().setScreenSize(screen);
        frames(2);
        const engine::Rect frame =
            object("MinimapFrame").getComponent<engine::RectTransform>()->screenRect();
        const glm::vec4 v = object("Minimap").getComponent<engine::Camera>()->viewport;
        const glm::vec2 size{screen};
        const engine::Rect picture{v.x * size.x, v.y * size.y, v.z * size.x, v.w * size.y};
        const float rim = 15.0f * engine.ui().scaleFactor();
        EXPECT_NEAR(picture.x, frame.x + rim, 1.0f);
        EXPECT_NEAR(picture.y, frame.y + rim, 1.0f);
        EXPECT_NEAR(picture.x + picture.width, frame.x + frame.width - rim, 1.0f);
        EXPECT_NEAR(picture.y + picture.height, frame.y + frame.height - rim, 1.0f);
    }
}

}  // namespace
