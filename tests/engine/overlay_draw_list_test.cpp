#include "engine/render/overlay_draw_list.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

class OverlayDrawListTest : public testing::Test, public EngineFixture {
  protected:
    engine::OverlayDrawList& list() { return engine::OverlayDrawList::of(world()); }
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
    engine.setCoveredCheck([&] { return covered; });
    frames(3);
    EXPECT_EQ(list().overlays().size(), 1u);
    covered = false;
    frames(1);
    EXPECT_TRUE(list().overlays().empty());
}

}  // namespace
