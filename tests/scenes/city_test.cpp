#include "scenes/content/city.h"

#include <gtest/gtest.h>

#include "engine/nav/nav_surface.h"
#include "kits/roads/road_network.h"
#include "scenes/sandbox_scene.h"
#include "tests/support/engine_fixture.h"

namespace {

TEST(CityTest, SameSeedSameCityAndBuildingsKeepOffTheStreets) {
    const content::CityLayout a = content::generateCity({});
    const content::CityLayout b = content::generateCity({});
    ASSERT_EQ(a.buildings.size(), b.buildings.size());
    EXPECT_EQ(a.buildings.front().centre, b.buildings.front().centre);
    EXPECT_NE(content::generateCity({.seed = 9}).buildings.front().size, a.buildings.front().size);
    EXPECT_GT(a.buildings.size(), 100u);
    EXPECT_GE(a.openPlaces.size(), 2u);
    EXPECT_FALSE(a.refuelSpots.empty());

    const float half = a.config.streetWidth * 0.5f;
    for (const content::Building& building : a.buildings) {
        for (float coordinate : {building.centre.x, building.centre.z}) {
            // Distance from the nearest street's centre line.
            const float along = std::fmod(coordinate, a.pitch());
            const float toStreet = std::min(along, a.pitch() - along);
            EXPECT_GE(toStreet - building.size.x * 0.5f, half - 0.01f);
        }
    }
}

class SandboxTest : public testing::Test, public testing_support::EngineFixture {};

TEST_F(SandboxTest, SceneHoldsTheCityTheCarTrafficAndAFarGoal) {
    loadScene("Sandbox", scenes::buildSandbox);
    frames(2);
    EXPECT_NE(world().findWithTag("Player"), nullptr);
    EXPECT_EQ(world().findAllWithTag("TrafficCar").size(), 30u);
    EXPECT_GE(world().findAllWithTag("ShowAddFuelBtn").size(), 1u);
    const auto* roads = world().findObjectOfType<kits::RoadNetwork>();
    ASSERT_NE(roads, nullptr);
    EXPECT_EQ(roads->nodes().size(), 81u);

    // A fair drive: the goal is far, and the walkable ground leads there too.
    const glm::vec3 start = world().findWithTag("Player")->transform().position();
    const glm::vec3 goal = world().findWithTag("finishline")->transform().position();
    EXPECT_GT(glm::length(goal - start), 400.0f);
    const auto* ground = world().findObjectOfType<engine::NavSurface>();
    EXPECT_FALSE(ground->findPath(start, goal).empty());
}

}  // namespace
