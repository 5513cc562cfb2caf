#include "scenes/content/city.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/nav/nav_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "kits/roads/road_network.h"
#include "kits/vehicle/car.h"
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

// Nowhere along a built block is there a recess or a step a car could drive into: each side
// is one straight front, the building line a pavement in from the kerb, buildings and yard
// walls end to end along it and nothing stands out of it.
TEST(CityTest, EveryBuiltBlockShowsEachStreetOneStraightFront) {
    const content::CityLayout city = content::generateCity({});
    const content::CityConfig& c = city.config;
    int sides = 0;
    for (int bx = 0; bx < c.blocksX; ++bx) {
        for (int bz = 0; bz < c.blocksZ; ++bz) {
            if (std::find(city.openBlocks.begin(), city.openBlocks.end(), glm::ivec2{bx, bz}) !=
                city.openBlocks.end())
                continue;
            const glm::vec2 kerb{static_cast<float>(bx) * city.pitch() + c.streetWidth * 0.5f,
                                 static_cast<float>(bz) * city.pitch() + c.streetWidth * 0.5f};
            const glm::vec2 lo = kerb + glm::vec2{c.sidewalk};
            const glm::vec2 hi = kerb + glm::vec2{c.blockSize - c.sidewalk};
            struct Side {
                int axis;        // the axis the side runs along: 0 x, 1 z
                float line;      // on the other axis
                float outwards;  // towards the street, along the other axis
            };
            for (const Side side :
                 {Side{1, lo.x, -1}, Side{1, hi.x, 1}, Side{0, lo.y, -1}, Side{0, hi.y, 1}}) {
                SCOPED_TRACE(testing::Message() << "block " << bx << ", " << bz << " side "
                                                << side.axis << " at " << side.line);
                const int across = 1 - side.axis;
                std::vector<std::pair<float, float>> spans;
                for (const auto* solids : {&city.buildings, &city.yardWalls}) {
                    for (const content::Building& b : *solids) {
                        const glm::vec2 centre{b.centre.x, b.centre.z};
                        const glm::vec2 half{b.size.x * 0.5f, b.size.z * 0.5f};
                        if (glm::any(glm::lessThan(centre, kerb)) ||
                            glm::any(glm::greaterThan(centre, kerb + glm::vec2{c.blockSize})))
                            continue;  // another block's
                        const float face = centre[across] + side.outwards * half[across];
                        EXPECT_LE((face - side.line) * side.outwards, 0.01f)
                            << "nothing stands out of the line towards the street";
                        if (std::abs(face - side.line) < 0.01f)
                            spans.push_back({centre[side.axis] - half[side.axis],
                                             centre[side.axis] + half[side.axis]});
                    }
                }
                std::sort(spans.begin(), spans.end());
                float reached = lo[side.axis];
                for (const auto& [from, to] : spans) {
                    EXPECT_LT(from, reached + 0.01f) << "a gap in the front at " << reached;
                    reached = std::max(reached, to);
                }
                EXPECT_GT(reached, hi[side.axis] - 0.01f) << "the front runs the whole side";
                ++sides;
            }
        }
    }
    EXPECT_GT(sides, 150);
}

// Driven into a block's front at a shallow angle, the player's car slides along it and keeps
// most of its speed, rather than catching on it.
TEST(CityTest, ACarGlancingOffABlocksFrontSlidesAlongItAtSpeed) {
    testing_support::EngineFixture fixture;
    const content::CityLayout city = content::generateCity({});
    engine::GameObject* car = nullptr;
    fixture.loadScene("Glance", [&](engine::Scene& scene) {
        content::buildCity(scene, city);
        car = &scenes::buildPlayerCar(scene, nullptr, "Player", {0.95f, 0.75f, 0.1f, 1.0f});
    });
    // The west side of block (2, 3), built: the car on its pavement, 1 m in from the kerb,
    // 10 degrees off the front towards it, at 30 km/h.
    ASSERT_EQ(std::count(city.openBlocks.begin(), city.openBlocks.end(), glm::ivec2{2, 3}), 0);
    const glm::vec2 kerb{2 * city.pitch() + 7.0f, 3 * city.pitch() + 7.0f};
    const float line = kerb.x + city.config.sidewalk;
    const glm::quat heading = glm::angleAxis(glm::radians(10.0f), glm::vec3{0, 1, 0});
    auto* body = car->getComponent<engine::Rigidbody>();
    body->teleport({kerb.x + 1.0f, 0.3f, kerb.y + 5.0f}, heading);
    fixture.frames(1);
    const float speed = 30.0f / 3.6f;
    body->setVelocity(heading * glm::vec3{0, 0, speed});
    car->getComponent<kits::CarControls>()->takeWheel({0.3f, 0.0f, 0.0f, false});
    const auto* drive = car->getComponent<kits::Car>();
    float nearest = 1e9f;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        fixture.frames(1);
        // How close the car's right side came to the front.
        const glm::vec3 at = car->transform().position();
        nearest = std::min(nearest, line - (at.x + 0.92f));
    }
    EXPECT_LT(nearest, 0.3f) << "it did reach the front";
    EXPECT_GT(drive->speed(), 0.7f * speed) << "and slid along it";
    EXPECT_GT(car->transform().position().z, kerb.y + 5.0f + 25.0f);
    EXPECT_LT(car->transform().position().x + 0.9f, line + 0.1f) << "never into it";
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

// The city says how each surface looks; the renderer only draws the pattern it is given.
TEST(CityTest, EachSurfaceCarriesThePatternItIsDrawnWith) {
    testing_support::EngineFixture fixture;
    fixture.loadScene("Looks", [](engine::Scene& scene) {
        content::buildCity(scene, content::generateCity({}));
    });
    const struct {
        const char* name;
        engine::SurfacePattern pattern;
    } looks[] = {
        {"Ground", engine::SurfacePattern::Mottled},
        {"StreetZ", engine::SurfacePattern::LaneMarkings},
        {"StreetX", engine::SurfacePattern::LaneMarkings},
        {"Pavement", engine::SurfacePattern::PavingGrid},
        {"Building", engine::SurfacePattern::WindowRows},
    };
    for (const auto& look : looks) {
        const engine::GameObject* object = fixture.world().find(look.name);
        ASSERT_NE(object, nullptr) << look.name;
        const engine::GameObject* mesh = object->findChild("Mesh");
        ASSERT_NE(mesh, nullptr) << look.name;
        EXPECT_EQ(mesh->getComponent<engine::MeshRenderer>()->pattern, look.pattern) << look.name;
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
