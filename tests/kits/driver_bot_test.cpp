#include "kits/vehicle/driver_bot.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "kits/roads/road_layers.h"
#include "kits/roads/road_network.h"
#include "tests/kits/kit_fixture.h"

namespace {

// One crossing at (0, 0, 60): the bot's street runs north from (0, 0, 0), the other one across
// it from west to east.
class DriverBotCrossingTest : public testing::Test, public testing_support::CarFixture {
  protected:
    void SetUp() override {
        loadScene("Crossing", [&](engine::Scene& scene) {
            buildGround(scene);
            auto& roads = scene.createObject("Roads").addComponent<kits::RoadNetwork>();
            const int south = roads.addNode({0, 0, 0});
            const int middle = roads.addNode({0, 0, 60});
            const int north = roads.addNode({0, 0, 120});
            const int west = roads.addNode({-60, 0, 60});
            const int east = roads.addNode({60, 0, 60});
            // The middle node is joined to each of the four ends; the ends have no streets among
            // themselves.
            for (int end : {south, north, west, east}) roads.connect(middle, end);
            // Northbound is +z and its right-hand side is +x, so the car starts in its own lane.
            car = &buildCar(scene, {roads.laneOffset, 0.5f, 0});
            crossing = &scene.createObject("Crossing traffic");
            crossing->setLayer(kits::road_layers::kTraffic);
            auto& box = crossing->addComponent<engine::BoxCollider>();
            box.size = {1.9f, 1.5f, 4.2f};
            box.center = {0, 0.8f, 0};
            // Kinematic, so physics neither pushes it nor lets it fall; it goes just where the
            // loop below puts it.
            crossing->addComponent<engine::Rigidbody>().isKinematic = true;
            // Facing east, in the eastbound lane (right of heading east is south).
            crossing->transform().setRotation(
                glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 1, 0}));
            crossing->transform().setPosition({kStartX, 0, 60 - roads.laneOffset});
        });
    }
    // At 9 m/s the box covers these 75 m in about 8.3 s, time for the bot to get near the crossing
    // first.
    static constexpr float kStartX = -75.0f;
    kits::Car* car = nullptr;
    engine::GameObject* crossing = nullptr;
};

TEST_F(DriverBotCrossingTest, WaitsForACarCrossingAheadThenDrivesOn) {
    auto& bot = car->gameObject().addComponent<kits::DriverBot>();
    bot.driveTo({2.5f, 0, 110});
    constexpr float kTrafficSpeed = 9.0f;
    const float dt = 1.0f / 60.0f;
    bool bothInTheCrossing = false;
    float closestZ = 0.0f;
    // 25 seconds: the box ends at about x = 150, far beyond the crossing, which leaves the bot
    // time to finish its trip.
    for (int frame = 0; frame < 60 * 25; ++frame) {
        glm::vec3 at = crossing->transform().position();
        at.x += kTrafficSpeed * dt;
        crossing->transform().setPosition(at);
        frames(1);
        const glm::vec3 position = car->transform().position();
        // Their boxes (4.2 m by 1.9 m) overlapping, with half a metre to spare all round.
        if (std::abs(position.z - at.z) < 3.05f + 0.5f &&
            std::abs(position.x - at.x) < 3.05f + 0.5f)
            bothInTheCrossing = true;
        // Tracked while the box is still to the west; later the bot may drive on and its z no
        // longer tells about waiting.
        if (at.x < 0.0f) closestZ = std::max(closestZ, position.z);
    }
    EXPECT_FALSE(bothInTheCrossing) << "it drove into the crossing with the traffic car in it";
    // This comes to 53.95: the middle of the crossing at 60, less 2.5 m to the box's lane, the
    // 3.05 m reach of both and half a metre to spare.
    EXPECT_LT(closestZ, 60.0f - 2.5f - 3.05f - 0.5f) << "it waited short of the crossing";
    EXPECT_TRUE(bot.hasArrived());
    EXPECT_NEAR(car->transform().position().x, 2.5f, 1.5f) << "not pushed out of its lane";
}

// One long street north from (0, 0, 0) to (0, 0, 200), 14 m wide, and a car in its northbound
// lane half-way along.
class DriverBotStreetTest : public testing::Test, public testing_support::CarFixture {
  protected:
    void SetUp() override {
        loadScene("Street", [&](engine::Scene& scene) {
            buildGround(scene);
            auto& roads = scene.createObject("Roads").addComponent<kits::RoadNetwork>();
            roads.laneOffset = 3.5f;
            roads.halfWidth = 7.0f;
            roads.connect(roads.addNode({0, 0, 0}), roads.addNode({0, 0, 200}));
            car = &buildCar(scene, {3.5f, 0.5f, 100});
        });
        bot = &car->gameObject().addComponent<kits::DriverBot>();
    }
    /// Drives until the bot arrives or a minute is up; calls `each` with the car's position
    /// every frame.
    void driveTo(glm::vec3 target, const std::function<void(glm::vec3)>& each) {
        bot->driveTo(target);
        for (int frame = 0; frame < 60 * 60 && !bot->hasArrived(); ++frame) {
            frames(1);
            each(car->transform().position());
        }
    }
    kits::Car* car = nullptr;
    kits::DriverBot* bot = nullptr;
};

TEST_F(DriverBotStreetTest, TurnsRoundInTheStreetForAGoalBehindIt) {
    float widest = 0.0f;
    bool turned = false;
    driveTo({-3.5f, 0, 40}, [&](glm::vec3 at) {
        widest = std::max(widest, std::abs(at.x));
        turned = turned || bot->isTurningRound();
    });
    EXPECT_TRUE(turned);
    EXPECT_TRUE(bot->hasArrived());
    // The car's centre stays a half car's width inside the kerbs: it turned in the street
    // rather than circling across the pavements.
    EXPECT_LT(widest, 7.0f - 0.9f);
}

TEST_F(DriverBotStreetTest, PassesBesideABoxItMustKeepOutOf) {
    placeCar(*car, {3.5f, 0.5f, 20});
    // A works pit across the northbound lane, 40 m ahead.
    bot->keepOut.push_back({{3.5f, 0, 60}, {1.0f, 1.0f, 5.0f}});
    bool inside = false;
    driveTo({3.5f, 0, 150}, [&](glm::vec3 at) {
        // The car's body (4.2 m by 1.8 m) over the box.
        inside = inside || (std::abs(at.x - 3.5f) < 1.0f + 0.9f && std::abs(at.z - 60) < 5 + 2.1f);
    });
    EXPECT_FALSE(inside);
    EXPECT_TRUE(bot->hasArrived());
}

}  // namespace
