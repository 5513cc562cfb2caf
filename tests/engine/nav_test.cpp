/*
 * Walks a NavAgent over a grid NavSurface with one blocked rectangle, and checks both the route it
 * gets and how it moves along it. SetUp builds the scene; each test then asks for a path, through
 * the agent's setDestination or the surface's findPath, and steps frames where movement matters.
 * Blocks that a test adds must come before the setDestination call they are meant to affect.
 */
#include <gtest/gtest.h>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

class NavTest : public testing::Test, public EngineFixture {
  protected:
    void SetUp() override {
        loadScene("N", [&](engine::Scene& scene) {
            auto& ground = scene.createObject("Ground").addComponent<engine::NavSurface>();
            // 200 cells of 0.5 from a corner at -50 cover -50 to 50 on both axes, so every
            // position used below lies on the grid.
            ground.reset({-50, -50}, 0.5f, 200, 200);
            ground.block({-10, 0}, {10, 6});  // a building between the walker and its goal
            walker = &scene.createObject("Walker").addComponent<engine::NavAgent>();
            walker->transform().setPosition({0, 0, -5});
            walker->stoppingDistance = 0.5f;
            walker->speed = 2.0f;
        });
        surface = world().findObjectOfType<engine::NavSurface>();
        frames(1);
    }
    engine::NavAgent* walker = nullptr;
    engine::NavSurface* surface = nullptr;
};

TEST_F(NavTest, WalkerGoesRoundABuildingAndStopsWithinItsStoppingDistance) {
    const glm::vec3 goal{0, 0, 12};
    ASSERT_TRUE(walker->setDestination(goal));
    // The straight line is 17 long, while the way round a corner at x 10 is about 11.2 + 6 + 11.7,
    // near 29, so 20 tells the two apart.
    EXPECT_GT(walker->remainingDistance(), 20.0f);  // round the block, not through it
    bool enteredBuilding = false;
    // The cap of 1800 frames makes a walker that does not arrive fail the hasPath check instead of
    // looping forever.
    for (int i = 0; i < 60 * 30 && walker->hasPath(); ++i) {
        frames(1);
        enteredBuilding = enteredBuilding || !surface->isWalkable(walker->transform().position());
    }
    EXPECT_FALSE(walker->hasPath());
    EXPECT_FALSE(enteredBuilding);
    const float left = glm::length(walker->transform().position() - goal);
    EXPECT_LE(left, 0.5f + 1e-3f);
    // The lower bound shows that the walker stopped at its stopping distance rather than walking
    // on to the goal.
    EXPECT_GT(left, 0.3f);
    EXPECT_EQ(walker->velocity(), glm::vec3{0.0f});
    frames(30);
    EXPECT_LE(glm::length(walker->transform().position() - goal), 0.5f + 1e-3f);
}

TEST_F(NavTest, WalkerFacesWhereItGoesAndStandsStillWhenStoppedOrFrozen) {
    ASSERT_TRUE(walker->setDestination({-20, 0, -5}));
    frames(60);
    EXPECT_LT(walker->transform().forward().x, -0.9f);
    EXPECT_NEAR(glm::length(walker->velocity()), 2.0f, 1e-3f);
    const glm::vec3 at = walker->transform().position();
    world().time().setTimeScale(0.0f);
    frames(30);
    EXPECT_EQ(walker->transform().position(), at);
    world().time().setTimeScale(1.0f);
    // Set before the next frame runs, so restoring the time scale gives the walker no chance to
    // move and the exact comparison still holds.
    walker->isStopped = true;
    frames(30);
    EXPECT_EQ(walker->transform().position(), at);
}

TEST_F(NavTest, AClearStraightWalkIsOneLegAndABlockedOneGoesRound) {
    struct Case {
        glm::vec3 from, to;
        bool straight;
    };
    const Case cases[] = {
        {{-20, 0, -5}, {20, 0, -5}, true},   // along the building's front
        {{-20, 0, -5}, {-20, 0, 20}, true},  // past its end
        {{0, 0, -5}, {0, 0, 12}, false},     // through it: round instead
        {{-9, 0, -1}, {9.5f, 0, 7}, false},  // a diagonal that would clip it
    };
    for (const Case& c : cases) {
        const auto path = surface->findPath(c.from, c.to);
        ASSERT_GE(path.size(), 2u);
        EXPECT_EQ(path.size() == 2, c.straight) << c.from.x << "," << c.from.z;
        EXPECT_LT(glm::length(path.back() - c.to), 1e-4f);
        for (size_t i = 1; i < path.size(); ++i) {
            for (float t = 0; t <= 1.0f; t += 0.05f) {
                EXPECT_TRUE(surface->isWalkable(path[i - 1] + (path[i] - path[i - 1]) * t));
            }
        }
    }
}

TEST_F(NavTest, UnreachableGoalGivesNoPath) {
    // Four overlapping walls close a ring around (25, 25): the goal itself stays unblocked, but no
    // route leads in from the walker's side.
    surface->block({20, 20}, {30, 21});
    surface->block({20, 29}, {30, 30});
    surface->block({20, 20}, {21, 30});
    surface->block({29, 20}, {30, 30});
    EXPECT_FALSE(walker->setDestination({25, 0, 25}));
    EXPECT_FALSE(walker->hasPath());
}

}  // namespace
