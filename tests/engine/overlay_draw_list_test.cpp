/*
 * Checks a world's list of overlays, each a viewport rectangle with dots, which is filled anew for
 * each frame. The tests step a frame, add overlays and read them back through list(), then step
 * further frames to see when they are dropped: an ordinary frame empties the list, while a frame
 * covered by a full-screen ad leaves it alone. The covered state comes from a callback given to
 * the engine.
 */
#include "engine/render/overlay_draw_list.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

class OverlayDrawListTest : public testing::Test, public EngineFixture {
  protected:
    engine::OverlayDrawList& list() { return engine::OverlayDrawList::of(world()); }
    // The x value is a mark that tells one overlay from another when read back; the rest of the
    // viewport and the single dot are fixed.
    static engine::OverlayDrawList::Overlay overlay(float x) {
        return {{x, 0.0f, 0.2f, 0.3f}, {{{0.5f, -0.5f}, {1, 0, 0, 1}}}};
    }
};

TEST_F(OverlayDrawListTest, HoldsWhatThisFrameAddedInOrder) {
    frames(1);
    list().add(overlay(0.1f));
    list().add(overlay(0.2f));
    ASSERT_EQ(list().overlays().size(), 2u);
    EXPECT_FLOAT_EQ(list().overlays()[0].viewport.x, 0.1f);
    EXPECT_FLOAT_EQ(list().overlays()[1].viewport.x, 0.2f);
    EXPECT_EQ(list().overlays()[1].dots[0].position, (glm::vec2{0.5f, -0.5f}));
}

TEST_F(OverlayDrawListTest, KeepsEachDotsLookAndDefaultsToAPlainDisc) {
    using Dot = engine::OverlayDrawList::Dot;
    using Shape = engine::OverlayDrawList::Shape;
    frames(1);
    // Only position and color are given, so the checks on dots[0] read the defaults of the other
    // fields.
    const Dot plain{{0.1f, 0.2f}, {1, 0, 0, 1}};
    const Dot arrow{.position = {0.0f, 0.0f},
                    .color = {0, 0, 1, 1},
                    .shape = Shape::Arrow,
                    .heading = 1.5f,
                    .size = 2.0f,
                    .pulsing = true,
                    .outline = {1, 1, 1, 1}};
    list().add({{0.0f, 0.0f, 1.0f, 1.0f}, {plain, arrow}});
    const auto& dots = list().overlays()[0].dots;
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].shape, Shape::Disc);
    EXPECT_FLOAT_EQ(dots[0].size, 1.0f);
    EXPECT_FALSE(dots[0].pulsing);
    EXPECT_EQ(dots[0].outline.a, 0.0f) << "no rim unless asked for";
    EXPECT_EQ(dots[1].shape, Shape::Arrow);
    EXPECT_FLOAT_EQ(dots[1].heading, 1.5f);
    EXPECT_FLOAT_EQ(dots[1].size, 2.0f);
    EXPECT_TRUE(dots[1].pulsing);
    EXPECT_EQ(dots[1].outline, (glm::vec4{1, 1, 1, 1}));
}

TEST_F(OverlayDrawListTest, ForgetsEarlierFramesEvenWhenNothingNewIsAdded) {
    frames(1);
    list().add(overlay(0.1f));
    frames(1);
    EXPECT_TRUE(list().overlays().empty());
    list().add(overlay(0.3f));
    ASSERT_EQ(list().overlays().size(), 1u);
    EXPECT_FLOAT_EQ(list().overlays()[0].viewport.x, 0.3f);
}

TEST_F(OverlayDrawListTest, AFrameUnderAFullScreenAdRedrawsTheLastOne) {
    frames(1);
    list().add(overlay(0.1f));
    bool covered = true;
    // The callback reads covered by reference, so clearing the flag below is enough to make the
    // next frame an ordinary one.
    engine.setCoveredCheck([&] { return covered; });
    frames(3);
    EXPECT_EQ(list().overlays().size(), 1u);
    covered = false;
    frames(1);
    EXPECT_TRUE(list().overlays().empty());
}

}  // namespace
