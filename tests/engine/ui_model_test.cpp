/*
 * Checks the UI model without drawing anything: markup parsing, image fill and fades on bare
 * objects, then rectangle layout in a loaded scene. The layout tests set a screen size, run the
 * layout and only then read the screen rectangles, repeating this for several shapes. Their
 * expected numbers come from a 1280x720 canvas scaled by the smaller of the two screen ratios and
 * centred on the screen.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

TEST(RichTextTest, ColourMarkupSplitsTheTextIntoRuns) {
    const auto runs = engine::parseRichText(
        "Fare <color=#FF0000>12</color> coins <color=yellow>"
        "<b>now</b></color><size=3>",
        {1, 1, 1, 1});
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Fare ");
    EXPECT_EQ(runs[1].text, "12");
    EXPECT_EQ(runs[1].color, glm::vec4(1, 0, 0, 1));
    // After the closing tag the colour returns to the base colour passed to the parser, here
    // white.
    EXPECT_EQ(runs[2].color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(runs[3].text, "now");
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[4].text, "<size=3>");  // unknown tags stay as written

    engine::Text text;
    // The eight-digit form carries alpha in its last pair: 80 is 128 of 255. A colour that cannot
    // be parsed leaves its tag in the text, as an unknown tag does.
    text.text = "<color=#00FF0080>go</color> <color=nonsense>x";
    EXPECT_EQ(text.plainText(), "go <color=nonsense>x");
    EXPECT_FLOAT_EQ(text.runs()[0].color.a, 128.0f / 255.0f);
}

TEST(ImageTest, FillAmountIsClamped) {
    engine::Image image;
    // NaN needs its own case because it fails every ordered comparison, so a plain min/max clamp
    // could let it through.
    for (auto [given, kept] : std::vector<std::pair<float, float>>{
             {0.4f, 0.4f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f}}) {
        image.setFillAmount(given);
        EXPECT_FLOAT_EQ(image.fillAmount(), kept) << given;
    }
}

TEST(GraphicTest, AlphaFadeFollowsScaledOrUnscaledTime) {
    engine::Image image;
    image.crossFadeAlpha(0.0f, 1.0f, false);
    // The first argument is scaled time and the second unscaled. This fade follows scaled time, so
    // the 10 seconds beside it must not count.
    image.advanceFade(0.5f, 10.0f);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 0.5f);
    image.advanceFade(0.0f, 10.0f);  // time stopped
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 0.5f);
    // The total is now 1.1 seconds of a 1 second fade, so the alpha must stop at 0 and not go
    // below it.
    image.advanceFade(0.6f, 0.0f);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 0.0f);

    // With true the fade follows unscaled time and starts from the current 0, so 1 of 2 seconds
    // gives 0.5 even though scaled time stands still.
    image.crossFadeAlpha(1.0f, 2.0f, true);
    image.advanceFade(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 0.5f);
    image.color.a = 0.5f;
    // The fade multiplies the colour's own alpha: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(image.drawnAlpha(), 0.25f);
}

class LayoutTest : public testing::Test, public EngineFixture {};

TEST_F(LayoutTest, ReferenceCanvasScalesUniformlyToTheScreen) {
    engine::RectTransform* corner = nullptr;
    loadScene("L", [&](engine::Scene& scene) {
        auto& root = scene.createObject("Canvas");
        root.addComponent<engine::Canvas>();
        auto& badge = root.createChild("Badge");
        corner = &badge.addComponent<engine::RectTransform>();
        // Y grows downwards, so (1, 0) is the top right. At 1280x720 the left edge is 1280 - 20 -
        // 100 = 1160.
        corner->anchorMin = corner->anchorMax = corner->pivot = {1.0f, 0.0f};  // top right
        corner->anchoredPosition = {-20, 20};
        corner->sizeDelta = {100, 50};
    });
    struct Case {
        glm::ivec2 screen;
        engine::Rect expected;
    };
    for (const Case& c :
         {Case{{1280, 720}, {1160, 20, 100, 50}}, Case{{1920, 1080}, {1740, 30, 150, 75}},
          Case{{1280, 1024}, {1160, 172, 100, 50}}}) {  // letterboxed
        engine.ui().setScreenSize(c.screen);
        // Rectangles are read only after a layout for the new size, since the same scene is reused
        // for each screen.
        engine.ui().layout();
        const engine::Rect r = corner->screenRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

// A backdrop covers the whole screen, bands of a letterboxed canvas included, while what sits
// on it keeps to the 16:9 canvas; a plain stretch fills only the canvas.
TEST_F(LayoutTest, ACoveringRectFillsTheScreenWhateverItsShape) {
    engine::RectTransform* backdrop = nullptr;
    engine::RectTransform* stretched = nullptr;
    engine::RectTransform* onIt = nullptr;
    loadScene("L", [&](engine::Scene& scene) {
        auto& root = scene.createObject("Canvas");
        root.addComponent<engine::Canvas>();
        auto& cover = root.createChild("Backdrop");
        backdrop = &cover.addComponent<engine::RectTransform>();
        backdrop->cover();
        stretched = &root.createChild("Panel").addComponent<engine::RectTransform>();
        stretched->stretch();
        onIt = &cover.createChild("Card").addComponent<engine::RectTransform>();
        onIt->place({0, 0}, {640, 360});
    });
    // The shapes give bands above and below, bands at the sides, and none. At 2400x1080 the scale
    // is 1.5, so the canvas is 1920 wide and leaves 240 on each side.
    for (const glm::ivec2 screen : {glm::ivec2{800, 480}, glm::ivec2{1280, 1024},
                                    glm::ivec2{2400, 1080}, glm::ivec2{1280, 720}}) {
        engine.ui().setScreenSize(screen);
        engine.ui().layout();
        const glm::vec2 size{screen};
        const float scale = std::min(size.x / 1280.0f, size.y / 720.0f);
        const engine::Rect r = backdrop->screenRect();
        EXPECT_FLOAT_EQ(r.x, 0.0f) << screen.x << "x" << screen.y;
        EXPECT_FLOAT_EQ(r.y, 0.0f) << screen.x << "x" << screen.y;
        EXPECT_FLOAT_EQ(r.width, size.x) << screen.x << "x" << screen.y;
        EXPECT_FLOAT_EQ(r.height, size.y) << screen.x << "x" << screen.y;
        EXPECT_FLOAT_EQ(stretched->screenRect().height, 720.0f * scale) << "the canvas only";
        EXPECT_FLOAT_EQ(onIt->screenRect().width, 640.0f * scale);
        // The card is placed at offset (0, 0), so its middle must match the screen's middle even
        // though its parent reaches past the canvas.
        EXPECT_FLOAT_EQ(onIt->screenRect().x + onIt->screenRect().width * 0.5f, size.x * 0.5f);
    }
}

}  // namespace
