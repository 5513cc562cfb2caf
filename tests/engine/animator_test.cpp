/*
 * Checks that animator parameters keep their kind, and that a cross-fade moves from one clip to
 * another over several frames.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

// A parameter never set reads as false or empty. The generic parameter call gives a bool as a
// float, so true reads 1.0.
TEST(AnimatorTest, ParametersReadBackByKind) {
    engine::Animator animator;
    EXPECT_FALSE(animator.getBool("open"));
    EXPECT_EQ(animator.parameter("open"), std::nullopt);
    animator.setBool("open", true);
    animator.setFloat("speed", 2.5f);
    EXPECT_TRUE(animator.getBool("open"));
    EXPECT_FLOAT_EQ(animator.getFloat("speed"), 2.5f);
    EXPECT_EQ(animator.parameter("open"), 1.0f);
    EXPECT_TRUE(animator.hasBool("open"));
    EXPECT_FALSE(animator.hasBool("speed"));
}

class SimpleAnimationTest : public testing::Test, public EngineFixture {};

TEST_F(SimpleAnimationTest, CrossFadeChangesTheCurrentAnimationOverScaledTime) {
    // Filled in by the scene builder; the scene owns the component.
    engine::SimpleAnimation* anim = nullptr;
    loadScene("S", [&](engine::Scene& scene) {
        anim = &scene.createObject("Walker").addComponent<engine::SimpleAnimation>();
        anim->clips = {"idle", "walk"};
        anim->defaultClip = "idle";
    });
    EXPECT_TRUE(anim->isPlaying("idle"));
    EXPECT_FALSE(anim->crossFade("dance"));
    EXPECT_TRUE(anim->crossFade("walk", 0.5f));
    // With frames of 1/60 s, 16 frames are 0.27 s, about half of the 0.5 s fade; 30 more pass its
    // end, where the blend stops at 1.
    frames(16);
    EXPECT_NEAR(anim->blend(), 0.5f, 0.05f);
    frames(30);
    EXPECT_FLOAT_EQ(anim->blend(), 1.0f);
    EXPECT_EQ(anim->current(), "walk");
    EXPECT_EQ(anim->previous(), "idle");
    anim->setEnabled(false);
    EXPECT_FALSE(anim->isPlaying("walk"));
}

}  // namespace
