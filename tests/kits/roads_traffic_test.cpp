#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/render_components.h"
#include "kits/roads/road_layers.h"
#include "kits/roads/road_network.h"
#include "kits/traffic/traffic_car.h"
#include "kits/traffic/traffic_car_body.h"
#include "tests/kits/kit_fixture.h"

namespace {

// A 3×3 grid of crossings 60 m apart.
void buildGrid(kits::RoadNetwork& roads) {
    // Nodes are numbered i * 3 + j with i along x and j along z, so node 6 is at (120, 0, 0) and
    // node 8 at (120, 0, 120). The connections below rely on this order.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            roads.addNode({static_cast<float>(i) * 60.0f, 0, static_cast<float>(j) * 60.0f});
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Each crossing joins just its neighbours at higher i and higher j, so a street is
            // added once: 6 along x and 6 along z.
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
    // (118, 0, 5) is closest to (120, 0, 0), which is 2 * 3 + 0 = 6.
    EXPECT_EQ(roads.nearestNode({118, 0, 5}), 6);

    roads.laneOffset = 2.5f;
    // The last argument is a fraction of the street: half of the 60 m from node 0 to node 1 gives
    // z = 30.
    EXPECT_EQ(roads.lanePoint(0, 1, 0.5f), glm::vec3(2.5f, 0, 30));   // heading +z: right is +x
    EXPECT_EQ(roads.lanePoint(1, 0, 0.5f), glm::vec3(-2.5f, 0, 30));  // the other way
    const auto points = roads.drivingRoute({2, 0, 3}, {120, 0, 118});
    ASSERT_FALSE(points.empty());
    // The route ends at the requested point itself, not at the crossing or the lane point nearest
    // to it.
    EXPECT_EQ(points.back(), glm::vec3(120, 0, 118));

    // Two crossings without a street between them: the result is an empty route, not a straight
    // line.
    kits::RoadNetwork apart;
    apart.addNode({0, 0, 0});
    apart.addNode({100, 0, 0});
    EXPECT_TRUE(apart.route(0, 1).empty());
}

// A car on the grid's street from (0, 0, 0) north to (0, 0, 60), in the northbound lane.
TEST(RoadNetworkTest, ADrivingPlanSetsOffTheWayTheCarFacesUnlessTurningRoundIsMuchShorter) {
    kits::RoadNetwork roads;
    buildGrid(roads);
    roads.laneOffset = 3.5f;
    const glm::vec3 north{0, 0, 1};
    struct Case {
        const char* what;
        glm::vec3 from, heading, to;
        bool turnRound;
        glm::vec3 firstPoint;
    };
    const std::vector<Case> cases{
        // The goal lies along the street east from the crossing behind: round the block would
        // cost 120 m more.
        {"way behind", {3.5f, 0, 12}, north, {57, 0, 3}, true, roads.lanePoint(1, 0, 1 - 8 / 60.f)},
        // The same goal seen from the car facing it: straight on.
        {"way ahead",
         {3.5f, 0, 12},
         -north,
         {57, 0, 3},
         false,
         roads.lanePoint(1, 0, 1 - 8 / 60.f)},
        // Round a corner ahead rather than turn: the crossing ahead is on the way.
        {"corner ahead",
         {3.5f, 0, 12},
         north,
         {60, 0, 57},
         false,
         roads.lanePoint(0, 1, 1 - 8 / 60.f)},
        // On the goal's own street, the goal behind the car.
        {"same street behind", {3.5f, 0, 40}, north, {3.5f, 0, 10}, true, {3.5f, 0, 10}},
        // In a crossing the car takes any street out of it but the one behind it.
        {"in a crossing",
         {3.5f, 0, 61},
         north,
         {40, 0, 57},
         false,
         roads.lanePoint(0, 1, 1 - 8 / 60.f)},
    };
    for (const Case& c : cases) {
        const kits::RoadNetwork::Plan plan = roads.drivingPlan(c.from, c.heading, c.to);
        ASSERT_FALSE(plan.points.empty()) << c.what;
        EXPECT_EQ(plan.turnRound, c.turnRound) << c.what;
        EXPECT_LT(glm::length(plan.points.front() - c.firstPoint), 0.01f)
            << c.what << ": first point " << plan.points.front().x << ", " << plan.points.front().z;
        EXPECT_EQ(plan.points.back(), c.to) << c.what;
    }
    EXPECT_FLOAT_EQ(roads.distanceFromStreets({5, 0, 30}), 5.0f);
    EXPECT_FLOAT_EQ(roads.distanceFromStreets({30, 0, 62}), 2.0f);
}

// One straight street of 200 m along +z, so a car's z tells its progress and its x tells its place
// across the lane.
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
            // Set while the scene is being built, before the frame below gives the spawner a
            // chance to act on it.
            spawner->count = 0;
        });
        frames(1);
    }
    // Adds one traffic car at fraction t of the street from node 0 to node 1; 0.05 is 10 m along
    // it.
    kits::TrafficCar& addTraffic(float t) {
        auto& object = world().find("Traffic")->createChild("TrafficCar");
        // Kept inactive while it is put together, so that it wakes with its tag, layer, collider
        // and body in place.
        object.setActive(false);
        object.setTag("TrafficCar");
        object.setLayer(kits::road_layers::kTraffic);
        auto& traffic = object.addComponent<kits::TrafficCar>();
        auto& box = object.addComponent<engine::BoxCollider>();
        // The collider takes its length from the car's own field, so the nose the tests compute
        // from length is where the box ends.
        box.size = {1.9f, 1.5f, traffic.length};
        box.center = {0, 0.8f, 0};
        object.addComponent<engine::Rigidbody>().isKinematic = true;
        object.setActive(true);
        // Placed after activation, when the car has woken; the road it is given is the one from
        // node 0 to node 1.
        traffic.place(0, 1, t);
        return traffic;
    }
    kits::RoadNetwork* roads = nullptr;
    kits::TrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficTest, DrivesItsLaneAndStopsBehindTheCarInFront) {
    auto& blocker = world().activeScene()->createObject("Blocker");
    blocker.setLayer(kits::road_layers::kTraffic);
    // Half of 200 m puts the blocker at z = 100 in the traffic car's own lane.
    blocker.transform().setPosition(roads->lanePoint(0, 1, 0.5f));
    auto& box = blocker.addComponent<engine::BoxCollider>();
    box.size = {2, 1.5f, 4};
    box.center = {0, 0.8f, 0};
    auto& traffic = addTraffic(0.05f);
    frames(60 * 30);
    // From bumper to bumper: the blocker is 4 m long, so its rear is 2 m behind its middle, and
    // the nose is half a length ahead of the traffic car's.
    const float gap = (blocker.transform().position().z - 2.0f) -
                      (traffic.transform().position().z + traffic.length * 0.5f);
    EXPECT_LT(traffic.speed(), 0.1f);
    EXPECT_GT(gap, 2.0f);
    EXPECT_LT(gap, 8.0f);
    EXPECT_NEAR(traffic.transform().position().x, roads->laneOffset, 0.3f);

    // An inactive object no longer stands in the way, so the car must pick up speed again without
    // being told.
    blocker.setActive(false);
    frames(60 * 3);
    EXPECT_GT(traffic.speed(), 3.0f);
}

TEST_F(TrafficTest, HittingThePlayersCarPushesItAndReportsOnBothSides) {
    // Writes "self>other" for each collision that begins. The list belongs to the test and is
    // shared by both cars, so it keeps the order of the reports.
    struct HitLog : engine::Component {
        std::vector<std::string>* hits = nullptr;
        void onCollisionEnter(engine::GameObject& other) override {
            // Contact with the ground is left out; it would otherwise fill the list before the
            // cars meet.
            if (other.name() != "Ground") hits->push_back(gameObject().name() + ">" + other.name());
        }
    };
    std::vector<std::string> hits;
    // The player's car stands 80 m along the lane and the traffic car starts at 40 m, coming from
    // behind.
    auto& car =
        buildCar(*world().activeScene(), roads->lanePoint(0, 1, 0.4f) + glm::vec3{0, 0.5f, 0});
    car.gameObject().addComponent<HitLog>().hits = &hits;
    frames(30);
    auto& traffic = addTraffic(0.2f);
    traffic.gameObject().addComponent<HitLog>().hits = &hits;
    // A negative distance to keep means the driver does not stop short of the car ahead, as the
    // cars in the other tests do.
    traffic.keepDistance = -10.0f;  // a careless driver
    frames(60 * 8);
    // Every touch reports once on each side (a careless driver keeps bumping into it).
    ASSERT_GE(hits.size(), 2u);
    // The first touch gives one report from each side, but which of them comes first is left open.
    EXPECT_THAT(std::vector<std::string>(hits.begin(), hits.begin() + 2),
                testing::UnorderedElementsAre("Player>TrafficCar", "TrafficCar>Player"));
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "Player>TrafficCar"),
              std::count(hits.begin(), hits.end(), "TrafficCar>Player"));
    // The up vector's y above 0.5 means a tilt under 60 degrees: pushed along, not rolled over.
    EXPECT_GT(car.transform().up().y, 0.5f);
}

// Where the player's car stands, stopped, in the lane of the street ahead: how far out of
// the lane's middle, and turned by how much.
struct StoppedCar {
    const char* name;
    float across;  // metres to the right of the lane's middle
    float yaw;     // degrees from facing along the lane
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const StoppedCar& car, std::ostream* out) {
    *out << car.name;
}

class TrafficStopsForThePlayerTest : public TrafficTest,
                                     public testing::WithParamInterface<StoppedCar> {};

// Counts the touches by traffic cars. The pointer must be set before the first frame, because a
// touch writes through it unchecked.
struct TouchLog : engine::Component {
    int* touches = nullptr;
    void onCollisionEnter(engine::GameObject& other) override {
        if (other.name() == "TrafficCar") ++*touches;
    }
};

TEST_P(TrafficStopsForThePlayerTest, ATrafficCarStopsBeforeTouchingIt) {
    const StoppedCar stopped = GetParam();
    // The lane runs along +z, so an offset across it is simply added to x. The 0.5 m lifts the car
    // so that it settles from above the ground.
    const glm::vec3 at = roads->lanePoint(0, 1, 0.5f) + glm::vec3{stopped.across, 0.5f, 0};
    auto& car = buildCar(*world().activeScene(), at);
    car.transform().setEulerAngles({0, stopped.yaw, 0});
    car.input = {0.0f, 0.0f, 1.0f, true};  // parked, brakes on
    int touches = 0;
    car.gameObject().addComponent<TouchLog>().touches = &touches;
    // The parked car comes to rest on its springs before any traffic is on the street.
    frames(30);
    auto& traffic = addTraffic(0.05f);
    frames(60 * 20);
    EXPECT_EQ(touches, 0) << stopped.name;
    EXPECT_LT(traffic.speed(), 0.1f) << stopped.name;
    // Stopped short of it, not wedged against it.
    const float nose = traffic.transform().position().z + traffic.length * 0.5f;
    // Measured to the middle of the player's car, so the limit has to suit a car standing across
    // the lane, which reaches just 0.9 m towards the traffic.
    EXPECT_GT(car.transform().position().z - nose, 1.0f) << stopped.name;
    EXPECT_LT(car.transform().position().z - nose, 12.0f) << stopped.name;
}

// At 1.2 m to either side the bodies would still overlap by 0.95 + 0.9 - 1.2 = 0.65 m, so the
// traffic car cannot slip past in its lane. The names become part of the test names and so must be
// unique, with letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    InItsLane, TrafficStopsForThePlayerTest,
    testing::Values(StoppedCar{"Centred", 0.0f, 0.0f}, StoppedCar{"HalfOutToTheLeft", -1.2f, 0.0f},
                    StoppedCar{"HalfOutToTheRight", 1.2f, 0.0f}, StoppedCar{"Across", 0.0f, 90.0f},
                    StoppedCar{"Askew", 0.8f, 35.0f}),
    [](const testing::TestParamInfo<StoppedCar>& car) { return std::string(car.param.name); });

// The street turns at the far crossing, and the player's car waits just round the corner,
// where the traffic car is about to drive.
struct Corner {
    const char* name;
    glm::vec3 onward;  // the crossing the street leads to after the turn
    // A fraction of the new street, not metres: 0.07 of its 120 m is 8.4 m, and 0 is the start of
    // the lane at the crossing.
    float waitsAt;     // how far into that street the player's car stands
};
void PrintTo(const Corner& corner, std::ostream* out) {
    *out << corner.name;
}

// Reuses the straight street; each test adds the stretch after the turn to the running scene.
class TrafficAtACornerTest : public TrafficTest, public testing::WithParamInterface<Corner> {};

TEST_P(TrafficAtACornerTest, StopsForThePlayersCarRoundTheCorner) {
    const Corner turn = GetParam();
    // Node 1, at z = 200, was the dead end of the street and becomes the corner.
    const int corner = 1;
    const int onward = roads->addNode(turn.onward);
    roads->connect(corner, onward);
    auto& car = buildCar(*world().activeScene(),
                         roads->lanePoint(corner, onward, turn.waitsAt) + glm::vec3{0, 0.5f, 0});
    // Aims at the far end of the same lane and at the car's own height, so the car faces along the
    // lane and stays level.
    car.transform().lookAt(roads->lanePoint(corner, onward, 1.0f) + glm::vec3{0, 0.5f, 0});
    car.input = {0.0f, 0.0f, 1.0f, true};
    int touches = 0;
    car.gameObject().addComponent<TouchLog>().touches = &touches;
    frames(30);
    // 0.8 of 200 m is z = 160, which leaves 40 m to see the car and brake before the corner.
    auto& traffic = addTraffic(0.8f);
    frames(60 * 20);
    EXPECT_EQ(touches, 0) << turn.name;
    EXPECT_LT(traffic.speed(), 0.1f) << turn.name;
    // It came up to the corner, or round it, and waits there.
    EXPECT_GT(traffic.transform().position().z, 180.0f) << turn.name;
    // Distance is taken in a straight line, since the two may stand on different streets.
    EXPECT_LT(glm::length(traffic.transform().position() - car.transform().position()), 14.0f)
        << turn.name;
}

// The parked car gets closer to the crossing from row to row: 8.4 m, 4.8 m and 0 m into the new
// street.
INSTANTIATE_TEST_SUITE_P(AtACrossing, TrafficAtACornerTest,
                         testing::Values(Corner{"RightTurn", {120, 0, 200}, 0.07f},
                                         Corner{"LeftTurn", {-120, 0, 200}, 0.04f},
                                         Corner{"LeftTurnInTheCrossing", {-120, 0, 200}, 0.0f}),
                         [](const testing::TestParamInfo<Corner>& corner) {
                             return std::string(corner.param.name);
                         });

// Loads no scene of its own, because these tests need the spawner's count set before its first
// frame.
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
        // Twelve draws are asked for; those that land on the unconnected nodes leave the total
        // lower.
        scene.createObject("Traffic").addComponent<kits::TrafficSpawner>().count = 12;
    });
    frames(2);
    const engine::GameObject* traffic = world().find("Traffic");
    ASSERT_NE(traffic, nullptr);
    std::vector<std::pair<const engine::GameObject*, std::string>> named;
    // The number in a name must equal the child's index, so a failed draw may not use up a number.
    for (size_t i = 0; i < traffic->childCount(); ++i) {
        const engine::GameObject* car = traffic->child(i);
        EXPECT_EQ(car->name(), "Traffic[" + std::to_string(i) + "]");
        // Name and address are both kept, to show later that the same objects are still there
        // under the same names.
        named.emplace_back(car, car->name());
    }
    ASSERT_GT(named.size(), 0u);
    // At twelve cars no draw would have failed and the numbering check would prove nothing, so the
    // test stops here.
    ASSERT_LT(named.size(), 12u) << "no draw landed on a dead end, so no gap was possible";

    // Ten seconds of driving, in which cars reach the ends of their street, must neither replace,
    // reorder nor rename them.
    frames(60 * 10);
    ASSERT_EQ(traffic->childCount(), named.size());
    for (size_t i = 0; i < named.size(); ++i) {
        EXPECT_EQ(traffic->child(i), named[i].first);
        EXPECT_EQ(traffic->child(i)->name(), named[i].second);
    }
}

}  // namespace

namespace {

// Here the two crossings are joined and there are no dead ends, so each of the nine draws yields a
// car.
TEST_F(TrafficNamesTest, CarsComeInThreeShapesWithWheelsAndLightsAndNeverInTaxiYellow) {
    loadScene("Street", [&](engine::Scene& scene) {
        buildGround(scene);
        auto& roads = scene.createObject("City").addComponent<kits::RoadNetwork>();
        roads.addNode({0, 0, 0});
        roads.addNode({0, 0, 400});
        roads.connect(0, 1);
        scene.createObject("Traffic").addComponent<kits::TrafficSpawner>().count = 9;
    });
    frames(2);
    const auto cars = world().findAllWithTag("TrafficCar");
    ASSERT_EQ(cars.size(), 9u);
    std::set<float> lengths;
    for (const engine::GameObject* car : cars) {
        // The parts are looked up by name below the car; a missing one stops the test before its
        // renderer is read.
        for (const char* part : {"Body", "Cabin", "WheelFL", "WheelFR", "WheelRL", "WheelRR",
                                 "Headlights", "Taillights"}) {
            const engine::GameObject* found = car->findChild(part);
            ASSERT_NE(found, nullptr) << car->name() << " has no " << part;
            EXPECT_NE(found->getComponent<engine::MeshRenderer>(), nullptr);
        }
        const glm::vec4 paint = car->findChild("Body")->getComponent<engine::MeshRenderer>()->color;
        // Yellow: strong red and green, little blue.
        EXPECT_FALSE(paint.r > 0.6f && paint.g > 0.45f && paint.b < 0.35f) << car->name();
        const auto* traffic = car->getComponent<kits::TrafficCar>();
        lengths.insert(traffic->length);
        // Its collider is its own size, so that others keep their distance from its bumpers.
        EXPECT_FLOAT_EQ(car->getComponent<engine::BoxCollider>()->size.z, traffic->length);
    }
    // Each body style has a length of its own, so counting distinct lengths counts styles. Nine
    // cars must therefore include each style at least once.
    EXPECT_EQ(lengths.size(), static_cast<size_t>(kits::kTrafficBodyStyles));
}

}  // namespace
