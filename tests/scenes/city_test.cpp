/*
 * Checks the generated city as plain data, as ground to drive on and as a playable scene.
 * generateCity yields a layout, whose repeatability and street clearance are tested without an
 * engine. buildCity then turns such a layout into a scene, where a car is driven at each side and
 * the water is measured against the city's extents. The sandbox test loads the complete scene and
 * looks for the player, the traffic, the refuelling spots and a walkable route to the goal.
 */
#include "scenes/content/city.h"

#include <gtest/gtest.h>

#include "engine/nav/nav_surface.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "kits/roads/road_network.h"
#include "kits/vehicle/car_controls.h"
#include "scenes/player_car.h"
#include "scenes/sandbox_scene.h"
#include "tests/support/engine_fixture.h"

namespace {

// Repeatability is judged by the number of buildings and the first one's centre; a different seed
// has to change at least the first one's size.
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
            // Streets are taken to run at multiples of the pitch, so the nearer of the two
            // neighbours counts. With a pitch of 60, a coordinate of 130 leaves 10 to the street
            // behind and 50 to the one ahead, giving 10. A negative coordinate would give a
            // negative distance.
            const float toStreet = std::min(along, a.pitch() - along);
            // Taking off half the building's size measures from its wall instead of its centre;
            // the 0.01 allows for rounding.
            EXPECT_GE(toStreet - building.size.x * 0.5f, half - 0.01f);
        }
    }
}

// One way out of the city. The heading has to be a unit vector along x or z, because the lane
// offset and the look direction are both derived from it.
struct EdgeRun {
    const char* side;
    glm::ivec2 crossing;  // where the car starts, two blocks in, so it hits the edge near top speed
    glm::vec3 heading;    // straight out of the city
};
// GoogleTest finds this overload through the argument's namespace and prints the side's name when
// a case fails.
void PrintTo(const EdgeRun& run, std::ostream* out) {
    *out << run.side;
}

class CityEdgeTest : public testing::TestWithParam<EdgeRun>,
                     public testing_support::EngineFixture {};

TEST_P(CityEdgeTest, ACarDrivenFlatOutAtTheEdgeStaysInTheCity) {
    const EdgeRun run = GetParam();
    const content::CityLayout city = content::generateCity({});
    engine::GameObject* car = nullptr;
    loadScene("Edge", [&](engine::Scene& scene) {
        content::buildCity(scene, city);
        car = &scenes::buildPlayerCar(scene, nullptr, "Player", {0.95f, 0.75f, 0.1f, 1.0f});
        // In the right-hand lane of the street that leads out.
        const glm::vec3 right{run.heading.z, 0.0f, -run.heading.x};
        // Heading west, {-1, 0, 0}, gives a right of {0, 0, 1}. A quarter of the street's width
        // from the centre line is the middle of that lane, and the extra 0.5 lifts the car's
        // starting point.
        const glm::vec3 start = city.intersection(run.crossing.x, run.crossing.y) +
                                right * (city.config.streetWidth * 0.25f) + glm::vec3{0, 0.5f, 0};
        car->transform().setPosition(start);
        car->transform().lookAt(start + run.heading);
    });
    // Set once and left alone: the car gets no steering or braking from the test for the rest of
    // the run.
    car->getComponent<kits::CarControls>()->takeWheel({1.0f, 0.0f, 0.0f, false});

    const glm::vec2 lo = city.extentMin();
    const glm::vec2 hi = city.extentMax();
    // Distance to the nearest side, positive inside the city and negative once any side is passed.
    // The extents are two-dimensional, so their y is compared with the world's z.
    const auto toEdge = [&](glm::vec3 p) {
        return std::min({p.x - lo.x, hi.x - p.x, p.z - lo.y, hi.y - p.z});
    };
    float closest = toEdge(car->transform().position());
    // That is 840 frames, fourteen seconds at 60 a second. Checking after each one catches a car
    // that crosses the edge and comes back.
    for (int frame = 0; frame < 60 * 14; ++frame) {
        frames(1);
        const glm::vec3 at = car->transform().position();
        closest = std::min(closest, toEdge(at));
        ASSERT_GT(toEdge(at), 0.0f) << run.side << " edge crossed at frame " << frame << ", car at "
                                    << at.x << ", " << at.y << ", " << at.z;
        ASSERT_GT(at.y, -0.5f) << run.side << ": the car fell through the ground";
    }
    // It did reach the edge, at speed, rather than stopping short of it.
    EXPECT_LT(closest, 3.0f) << run.side;
}

INSTANTIATE_TEST_SUITE_P(EverySide, CityEdgeTest,
                         testing::Values(EdgeRun{"WestQuay", {2, 4}, {-1, 0, 0}},
                                         EdgeRun{"EastWall", {6, 3}, {1, 0, 0}},
                                         EdgeRun{"SouthQuay", {5, 2}, {0, 0, -1}},
                                         EdgeRun{"NorthWall", {2, 6}, {0, 0, 1}}),
                         [](const testing::TestParamInfo<EdgeRun>& run) {
                             // This becomes part of the test's name, so the sides must be unique
                             // and free of spaces and punctuation.
                             return std::string(run.param.side);
                         });

TEST(CityTest, TheWaterIsNamedAndLiesBelowTheCityBeyondItsEdge) {
    testing_support::EngineFixture fixture;
    const content::CityLayout city = content::generateCity({});
    fixture.loadScene("Edge", [&](engine::Scene& scene) { content::buildCity(scene, city); });
    const engine::GameObject* water = fixture.world().find("Water");
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->childCount(), 2u);  // the west and the south harbour
    for (size_t i = 0; i < water->childCount(); ++i) {
        const engine::Transform& sheet = water->child(i)->transform();
        // The position is the middle of the sheet, so half its height is added to reach the
        // surface.
        const glm::vec3 top = sheet.position() + glm::vec3{0, sheet.localScale().y * 0.5f, 0};
        EXPECT_LT(top.y, -0.5f) << water->child(i)->name();
        // Entirely past one side of the city.
        const glm::vec3 half = sheet.localScale() * 0.5f;
        // The sheet's inner edge may touch the city's lowest x but not pass it; the next line asks
        // the same along z, and meeting one of the two is enough.
        const bool west = sheet.position().x + half.x <= city.extentMin().x;
        const bool south = sheet.position().z + half.z <= city.extentMin().y;
        EXPECT_TRUE(west || south) << water->child(i)->name();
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
    // This is the straight-line distance; the path check below makes sure that the goal can also
    // be reached over the ground.
    EXPECT_GT(glm::length(goal - start), 400.0f);
    const auto* ground = world().findObjectOfType<engine::NavSurface>();
    EXPECT_FALSE(ground->findPath(start, goal).empty());
}

}  // namespace
