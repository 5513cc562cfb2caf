/*
 * Checks the parts of the UI that need no rendering: splitting rich text into styled runs,
 * clamping an image's fill, fading a graphic's alpha and laying out a canvas on screens of
 * different shapes. The first three work on plain objects with time passed in by hand; the layout
 * test needs a loaded scene and a layout pass before it reads a rectangle.
 */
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
    // Run 2 is " coins ": closing the colour tag returns to the base colour passed in.
    EXPECT_EQ(runs[2].color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(runs[3].text, "now");
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[4].text, "<size=3>");  // unknown tags stay as written

    engine::Text text;
    // Eight hex digits include alpha: 80 is 128 of 255. A colour that cannot be read leaves its
    // tag in the text as written.
    text.text = "<color=#00FF0080>go</color> <color=nonsense>x";
    EXPECT_EQ(text.plainText(), "go <color=nonsense>x");
    EXPECT_FLOAT_EQ(text.runs()[0].color.a, 128.0f / 255.0f);
}

TEST(ImageTest, FillAmountIsClamped) {
    engine::Image image;
    // NaN compares false with everything, so a plain range check would let it through; it has to
    // end up as 0.
    for (auto [given, kept] : std::vector<std::pair<float, float>>{
             {0.4f, 0.4f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f}}) {
        image.setFillAmount(given);
        EXPECT_FLOAT_EQ(image.fillAmount(), kept) << given;
    }
}

TEST(GraphicTest, AlphaFadeFollowsScaledOrUnscaledTime) {
    engine::Image image;
    image.crossFadeAlpha(0.0f, 1.0f, false);
    // The arguments are scaled, then unscaled seconds. This fade follows scaled time, so half of
    // its one second has passed and the 10 is ignored.
    image.advanceFade(0.5f, 10.0f);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 0.5f);
    image.advanceFade(0.0f, 10.0f);  // time stopped
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 0.5f);
    // Half a second was left, so 0.6 overshoots and the fade must stop at its target instead of
    // going below zero.
    image.advanceFade(0.6f, 0.0f);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 0.0f);

    image.crossFadeAlpha(1.0f, 2.0f, true);
    image.advanceFade(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 0.5f);
    image.color.a = 0.5f;
    // The graphic's own alpha and the fade multiply: 0.5 * 0.5.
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
        // Anchors and pivot share one corner, so the badge extends left and down from it: x is
        // 1280 - 20 - 100 = 1160.
        corner->anchorMin = corner->anchorMax = corner->pivot = {1.0f, 0.0f};  // top right
        corner->anchoredPosition = {-20, 20};
        corner->sizeDelta = {100, 50};
    });
    struct Case {
        glm::ivec2 screen;
        engine::Rect expected;
    };
    // The smaller of the two screen ratios scales everything. 1920x1080 gives 1.5, while 1280x1024
    // gives 1 and splits the spare 304 pixels into bars of 152, hence y = 152 + 20.
    for (const Case& c :
         {Case{{1280, 720}, {1160, 20, 100, 50}}, Case{{1920, 1080}, {1740, 30, 150, 75}},
          Case{{1280, 1024}, {1160, 172, 100, 50}}}) {  // letterboxed
        engine.ui().setScreenSize(c.screen);
        engine.ui().layout();
        const engine::Rect r = corner->screenRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

}  // namespace
