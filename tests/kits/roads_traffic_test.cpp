#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kits/roads/road_layers.h"
#include "kits/roads/road_network.h"
#include "kits/traffic/traffic_car.h"
#include "tests/kits/kit_fixture.h"

namespace {

// A 3×3 grid of crossings 60 m apart.
void buildGrid(kits::RoadNetwork& roads) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            roads.addNode({static_cast<float>(i) * 60.0f, 0, static_cast<float>(j) * 60.0f});
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i < 2) roads.connect(i * 3 + j, (i + 1) * 3 + j);
            if (j < 2) roads.connect(i * 3 + j, i * 3 + j + 1);
        }
    }
}

TEST(RoadNetworkTest, RoutesFollowTheStreetsAndLanesKeepRight) {
    kits::RoadNetwork roads;
    buildGrid(roads);
    const auto route = roads.route(0, 8);
    ASSERT_EQ(route.size(), 5u);  // four streets from corner to corner
    EXPECT_EQ(route.front(), 0);
    EXPECT_EQ(route.back(), 8);
    EXPECT_EQ(roads.nearestNode({118, 0, 5}), 6);

    roads.laneOffset = 2.5f;
    EXPECT_EQ(roads.lanePoint(0, 1, 0.5f), glm::vec3(2.5f, 0, 30));   // heading +z: right is +x
    EXPECT_EQ(roads.lanePoint(1, 0, 0.5f), glm::vec3(-2.5f, 0, 30));  // the other way
    const auto points = roads.drivingRoute({2, 0, 3}, {120, 0, 118});
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.back(), glm::vec3(120, 0, 118));

    kits::RoadNetwork apart;
    apart.addNode({0, 0, 0});
    apart.addNode({100, 0, 0});
    EXPECT_TRUE(apart.route(0, 1).empty());
}

class TrafficTest : public testing::Test, public testing_support::CarFixture {
  protected:
    void SetUp() override {
        loadScene("Street", [&](engine::Scene& scene) {
            buildGround(scene);
            auto& city = scene.createObject("City");
            roads = &city.addComponent<kits::RoadNetwork>();
            roads->addNode({0, 0, 0});
            roads->addNode({0, 0, 200});
            roads->connect(0, 1);
            spawner = &scene.createObject("Traffic").addComponent<kits::TrafficSpawner>();
            spawner->count = 0;
        });
        frames(1);
    }
    kits::TrafficCar& addTraffic(float t) {
        auto& object = world().find("Traffic")->createChild("TrafficCar");
        object.setActive(false);
        object.setTag("TrafficCar");
        object.setLayer(kits::road_layers::kTraffic);
        auto& traffic = object.addComponent<kits::TrafficCar>();
        auto& box = object.addComponent<engine::BoxCollider>();
        box.size = {1.9f, 1.5f, traffic.length};
        box.center = {0, 0.8f, 0};
        object.addComponent<engine::Rigidbody>().isKinematic = true;
        object.setActive(true);
        traffic.place(0, 1, t);
        return traffic;
    }
    kits::RoadNetwork* roads = nullptr;
    kits::TrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficTest, DrivesItsLaneAndStopsBehindTheCarInFront) {
    auto& blocker = world().activeScene()->createObject("Blocker");
    blocker.setLayer(kits::road_layers::kTraffic);
    blocker.transform().setPosition(roads->lanePoint(0, 1, 0.5f));
    auto& box = blocker.addComponent<engine::BoxCollider>();
    box.size = {2, 1.5f, 4};
    box.center = {0, 0.8f, 0};
    auto& traffic = addTraffic(0.05f);
    frames(60 * 30);
    const float gap = (blocker.transform().position().z - 2.0f) -
                      (traffic.transform().position().z + traffic.length * 0.5f);
    EXPECT_LT(traffic.speed(), 0.1f);
    EXPECT_GT(gap, 2.0f);
    EXPECT_LT(gap, 8.0f);
    EXPECT_NEAR(traffic.transform().position().x, roads->laneOffset, 0.3f);

    blocker.setActive(false);
    frames(60 * 3);
    EXPECT_GT(traffic.speed(), 3.0f);
}

TEST_F(TrafficTest, HittingThePlayersCarPushesItAndReportsOnBothSides) {
    struct HitLog : engine::Component {
        std::vector<std::string>* hits = nullptr;
        void onCollisionEnter(engine::GameObject& other) override {
            if (other.name() != "Ground") hits->push_back(gameObject().name() + ">" + other.name());
        }
    };
    std::vector<std::string> hits;
    auto& car =
        buildCar(*world().activeScene(), roads->lanePoint(0, 1, 0.4f) + glm::vec3{0, 0.5f, 0});
    car.gameObject().addComponent<HitLog>().hits = &hits;
    frames(30);
    auto& traffic = addTraffic(0.2f);
    traffic.gameObject().addComponent<HitLog>().hits = &hits;
    traffic.keepDistance = -10.0f;  // a careless driver
    frames(60 * 8);
    // Every touch reports once on each side (a careless driver keeps bumping into it).
    ASSERT_GE(hits.size(), 2u);
    EXPECT_THAT(std::vector<std::string>(hits.begin(), hits.begin() + 2),
                testing::UnorderedElementsAre("Player>TrafficCar", "TrafficCar>Player"));
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "Player>TrafficCar"),
              std::count(hits.begin(), hits.end(), "TrafficCar>Player"));
    EXPECT_GT(car.transform().up().y, 0.5f);
}

class TrafficNamesTest : public testing::Test, public testing_support::CarFixture {};

TEST_F(TrafficNamesTest, CarsAreNumberedWithoutGapsAndKeepTheirNames) {
    loadScene("DeadEnds", [&](engine::Scene& scene) {
        buildGround(scene);
        auto& roads = scene.createObject("City").addComponent<kits::RoadNetwork>();
        roads.addNode({0, 0, 0});
        roads.addNode({0, 0, 200});
        roads.connect(0, 1);
        // Two crossings with no street: draws that land there place no car.
        roads.addNode({300, 0, 0});
        roads.addNode({300, 0, 200});
        scene.createObject("Traffic").addComponent<kits::TrafficSpawner>().count = 12;
    });
    frames(2);
    const engine::GameObject* traffic = world().find("Traffic");
    ASSERT_NE(traffic, nullptr);
    std::vector<std::pair<const engine::GameObject*, std::string>> named;
    for (size_t i = 0; i < traffic->childCount(); ++i) {
        const engine::GameObject* car = traffic->child(i);
        EXPECT_EQ(car->name(), "Traffic[" + std::to_string(i) + "]");
        named.emplace_back(car, car->name());
    }
    ASSERT_GT(named.size(), 0u);
    ASSERT_LT(named.size(), 12u) << "no draw landed on a dead end, so no gap was possible";

    frames(60 * 10);
    ASSERT_EQ(traffic->childCount(), named.size());
    for (size_t i = 0; i < named.size(); ++i) {
        EXPECT_EQ(traffic->child(i), named[i].first);
        EXPECT_EQ(traffic->child(i)->name(), named[i].second);
    }
}

}  // namespace
