/*
 * Sends a bot north through a crossing while a box on the traffic layer is carried eastward
 * through it. The box is moved by hand once a frame, before the engine steps, so its course never
 * depends on the bot. Both positions are then compared to record whether the two were ever in the
 * crossing together and how far north the bot came while the box was still west of the middle. The
 * checks after the loop use these records and the bot's final state.
 */
#include "kits/vehicle/driver_bot.h"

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

}  // namespace
