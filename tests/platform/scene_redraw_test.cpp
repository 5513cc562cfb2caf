#include "platform/sdl/scene_redraw.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

namespace {

using platform::ScenePose;

// A camera at `eye` (10 m in front of the origin) looking along −z, over a 1280×720 view, and
// one box of half size 1 at `at`, turned by `degrees` about the vertical.
ScenePose poseOf(glm::vec3 at, float degrees = 0.0f, glm::vec3 eye = {0.0f, 0.0f, 10.0f}) {
    ScenePose pose;
    const glm::mat4 view =
        glm::lookAt(eye, eye - glm::vec3{0.0f, 0.0f, 1.0f}, glm::vec3{0.0f, 1.0f, 0.0f});
    const glm::mat4 projection =
        glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 100.0f);
    pose.views.push_back({glm::ivec4{0, 0, 1280, 720}, projection * view});
    const glm::mat4 model = glm::rotate(glm::translate(glm::mat4{1.0f}, at), glm::radians(degrees),
                                        glm::vec3{0.0f, 1.0f, 0.0f});
    pose.boxes.push_back({model, glm::vec3{1.0f}});
    return pose;
}

TEST(SceneRedrawTest, APoseThatDidNotMoveMovedNoPixels) {
    EXPECT_EQ(platform::pixelsMoved(poseOf({0, 0, 0}), poseOf({0, 0, 0})), 0.0f);
}

TEST(SceneRedrawTest, ABoxMovedSidewaysMovesByItsDistanceOnScreen) {
    // 10 cm at 10 m (less a box's half depth) under a 60° view of 720 rows: about 6 pixels.
    const float moved = platform::pixelsMoved(poseOf({0, 0, 0}), poseOf({0.1f, 0, 0}));
    EXPECT_GT(moved, 5.5f);
    EXPECT_LT(moved, 8.5f);
    // Twice as far, twice the pixels; a camera moved instead of the box, the same.
    EXPECT_NEAR(platform::pixelsMoved(poseOf({0, 0, 0}), poseOf({0.2f, 0, 0})), 2.0f * moved, 0.1f);
    EXPECT_NEAR(platform::pixelsMoved(poseOf({0, 0, 0}), poseOf({0, 0, 0}, 0.0f, {-0.1f, 0, 10})),
                moved, 1.0f);
}

TEST(SceneRedrawTest, PosesThatCannotBeMatchedMoveWithoutBound) {
    ScenePose otherLooks = poseOf({0, 0, 0});
    otherLooks.looks = 1;
    ScenePose anotherBox = poseOf({0, 0, 0});
    anotherBox.boxes.push_back(anotherBox.boxes.front());
    ScenePose otherRect = poseOf({0, 0, 0});
    otherRect.views.front().rect.z = 640;
    for (const ScenePose& to : {otherLooks, anotherBox, otherRect}) {
        EXPECT_TRUE(std::isinf(platform::pixelsMoved(poseOf({0, 0, 0}), to)));
    }
}

TEST(SceneRedrawTest, WhatChangedIsRoundTheMovedBoxWhereItWasAndIs) {
    const auto rect = platform::changedRect(poseOf({0, 0, 0}, 0.0f), poseOf({0, 0, 0}, 10.0f));
    ASSERT_TRUE(rect.has_value());
    // The box stands in the middle of the view and covers a part of it only.
    EXPECT_LT(rect->x, 640);
    EXPECT_GT(rect->x + rect->z, 640);
    EXPECT_LT(rect->y, 360);
    EXPECT_GT(rect->y + rect->w, 360);
    EXPECT_LT(rect->z, 640);
    EXPECT_LT(rect->w, 360);
    // A camera that moved changes the whole view.
    EXPECT_FALSE(platform::changedRect(poseOf({0, 0, 0}), poseOf({0, 0, 0}, 0.0f, {1, 0, 10})));
}

TEST(SceneRedrawTest, TheViewIsDrawnAfreshOnlyWhenItMustBe) {
    struct Case {
        const char* what;
        platform::SceneRedrawInput input;
        bool draw;
        bool keep;
    };
    const Case cases[] = {
        {"still and kept: shown again", {false, true, false, 0.0f, 0.0f, 0.1}, false, true},
        {"still, nothing kept: drawn to keep", {false, false, false, 0.0f, 0.0f, 0.1}, true, true},
        {"a running level: every change, straight to the window",
         {true, true, false, 0.0f, 0.5f, 0.01},
         true,
         false},
        {"a calm screen, moved less than its step: shown again",
         {true, true, false, 24.0f, 23.0f, 0.2},
         false,
         true},
        {"a calm screen, moved its step: drawn and kept",
         {true, true, false, 24.0f, 24.0f, 0.2},
         true,
         true},
        {"a calm screen, kept too long: drawn", {true, true, false, 24.0f, 1.0f, 0.5}, true, true},
        {"a calm screen, nothing kept: drawn", {true, false, false, 24.0f, 1.0f, 0.0}, true, true},
        {"a calm screen, other looks: drawn at once",
         {true, true, false, 24.0f, INFINITY, 0.0},
         true,
         true},
        {"a screenshot: drawn fresh", {true, true, true, 24.0f, 1.0f, 0.0}, true, true},
        {"a screenshot of a running level", {true, false, true, 0.0f, 1.0f, 0.0}, true, false},
    };
    for (const Case& c : cases) {
        const platform::SceneRedraw redraw = platform::decideSceneRedraw(c.input);
        EXPECT_EQ(redraw.draw, c.draw) << c.what;
        EXPECT_EQ(redraw.keep, c.keep) << c.what;
    }
}

}  // namespace
