#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing_support::EngineFixture;

// Layers the tests put things on; the engine gives them no meaning.
constexpr int kGroundLayer = 7;
constexpr int kWallLayer = 8;

// Notes every physics event its object receives, with the other object's name (touching the
// ground is left out: every car does).
struct ContactLog : engine::Component {
    std::vector<std::string>* events = nullptr;
    void onTriggerEnter(engine::GameObject& other) override { note("enter", other); }
    void onTriggerExit(engine::GameObject& other) override { note("exit", other); }
    void onCollisionEnter(engine::GameObject& other) override { note("hit", other); }
    void note(const char* what, engine::GameObject& other) {
        if (other.name() == "Ground") return;
        events->push_back(gameObject().name() + ":" + what + ":" + other.name());
    }
};

class PhysicsTest : public testing::Test, public EngineFixture {
  protected:
    // A ground slab, plus whatever the test adds.
    void SetUp() override {
        loadScene("P", [&](engine::Scene& scene) {
            auto& ground = scene.createObject("Ground");
            ground.setLayer(kGroundLayer);
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<engine::BoxCollider>().size = {400, 1, 400};
        });
    }
    engine::GameObject& object(const std::string& name, glm::vec3 position) {
        auto& o = world().activeScene()->createObject(name);
        o.setActive(false);  // wake once configured, as a scene builder would
        o.transform().setPosition(position);
        o.addComponent<ContactLog>().events = &events;
        return o;
    }
    engine::Rigidbody& car(glm::vec3 position) {
        auto& o = object("Car", position);
        o.setTag("Player");
        o.addComponent<engine::BoxCollider>().size = {2, 1, 4};
        auto& body = o.addComponent<engine::Rigidbody>();
        body.mass = 1200;
        o.setActive(true);
        return body;
    }
    engine::BoxCollider& zone(const std::string& name, glm::vec3 position, glm::vec3 size) {
        auto& o = object(name, position);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.size = size;
        box.setTrigger(true);
        o.setActive(true);
        return box;
    }
    // Drives the body along +z at a fixed speed for `seconds`.
    void push(engine::Rigidbody& body, float speed, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            glm::vec3 v = body.velocity();
            body.setVelocity({0, v.y, speed});
            frames(1);
        }
    }
    engine::PhysicsWorld& physics() { return engine.physics(); }
    std::vector<std::string> events;
};

TEST_F(PhysicsTest, DrivingThroughATriggerGivesOneEnterAndOneExitOnBothSides) {
    zone("Finish", {0, 1, 12}, {8, 2, 4});
    auto& body = car({0, 0.6f, 0});
    push(body, 10.0f, 1.0f);
    EXPECT_THAT(events, ElementsAre("Finish:enter:Car", "Car:enter:Finish"));
    events.clear();
    push(body, 10.0f, 1.5f);
    EXPECT_THAT(events, ElementsAre("Finish:exit:Car", "Car:exit:Finish"));
    EXPECT_GT(body.transform().position().z, 20.0f);
}

TEST_F(PhysicsTest, SwitchedOffTriggerGivesNothingAndSwitchingOffEndsContactsQuietly) {
    auto& off = zone("Off", {0, 1, 10}, {8, 2, 4});
    off.setEnabled(false);
    auto& inside = zone("Inside", {0, 1, 30}, {8, 2, 8});
    auto& body = car({0, 0.6f, 0});
    push(body, 10.0f, 3.0f);
    EXPECT_THAT(events, ElementsAre("Inside:enter:Car", "Car:enter:Inside"));
    events.clear();
    inside.setEnabled(false);
    push(body, 0.0f, 0.5f);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(PhysicsTest, KinematicTrafficHittingTheCarGivesOneCollisionOnEachSide) {
    auto& body = car({0, 0.6f, 0});
    frames(30);  // settle on the ground; ground contact is a collision too
    events.clear();
    auto& traffic = object("TrafficCar", {-10, 0.6f, 0});
    traffic.setTag("TrafficCar");
    traffic.addComponent<engine::BoxCollider>().size = {4, 1, 2};
    traffic.addComponent<engine::Rigidbody>().isKinematic = true;
    traffic.setActive(true);
    for (int i = 0; i < 60; ++i) {
        traffic.transform().translate({0.15f, 0, 0}, engine::Space::World);
        frames(1);
    }
    EXPECT_THAT(events, UnorderedElementsAre("TrafficCar:hit:Car", "Car:hit:TrafficCar"));
    EXPECT_GT(body.transform().position().x, 0.5f);  // pushed aside
}

TEST_F(PhysicsTest, FrozenBodyStaysUnderForceAndMovesAgainAfterRelease) {
    auto& body = car({0, 0.6f, 0});
    frames(30);
    body.setConstraints(engine::constraints::kFreezeAll);
    const glm::vec3 held = body.transform().position();
    for (int i = 0; i < 600; ++i) {  // long enough for Bullet to put it to sleep
        body.addForce({0, 0, 20000});
        frames(1);
    }
    EXPECT_NEAR(glm::length(body.transform().position() - held), 0.0f, 1e-3f);
    body.setConstraints(engine::constraints::kNone);
    for (int i = 0; i < 60; ++i) {
        body.addForce({0, 0, 20000});
        frames(1);
    }
    EXPECT_GT(body.transform().position().z - held.z, 2.0f);
}

TEST_F(PhysicsTest, RayCastStopsAtAWallOnTheMaskedLayerOnly) {
    auto& glass = object("Glass", {0, 1, 5});
    glass.setLayer(engine::layers::kDefault);
    glass.addComponent<engine::BoxCollider>().size = {4, 2, 0.2f};
    glass.setActive(true);
    auto& wall = object("Wall", {0, 1, 10});
    wall.setLayer(kWallLayer);
    wall.addComponent<engine::BoxCollider>().size = {4, 2, 1};
    wall.setActive(true);
    zone("Zone", {0, 1, 2}, {4, 2, 1});
    frames(1);

    const auto buildings =
        physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f, engine::layers::mask(kWallLayer));
    ASSERT_TRUE(buildings);
    EXPECT_EQ(buildings->object, &wall);
    EXPECT_NEAR(buildings->distance, 9.5f, 0.01f);
    EXPECT_NEAR(buildings->point.z, 9.5f, 0.01f);
    const auto anything = physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(anything);
    EXPECT_EQ(anything->object, &glass);  // the trigger zone in front is not hit
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 4.0f, engine::layers::mask(kWallLayer)));
    const auto trigger =
        physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f, engine::layers::kEverything, true);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->object->name(), "Zone");
}

TEST_F(PhysicsTest, TriggerTurnedSolidBecomesAnObstacle) {
    auto& sphere = object("Sphere", {0, 1, 10});
    auto& volume = sphere.addComponent<engine::SphereCollider>();
    volume.radius = 1.5f;
    volume.setTrigger(true);
    sphere.setActive(true);
    auto& body = car({0, 0.6f, 0});
    push(body, 8.0f, 0.9f);
    EXPECT_THAT(events, ElementsAre("Sphere:enter:Car", "Car:enter:Sphere"));
    volume.setTrigger(false);
    body.teleport({0, 0.6f, 0}, glm::quat{1, 0, 0, 0});
    events.clear();
    push(body, 8.0f, 2.0f);
    EXPECT_THAT(events, UnorderedElementsAre("Sphere:hit:Car", "Car:hit:Sphere"));
    EXPECT_LT(body.transform().position().z, 9.0f);
}

TEST_F(PhysicsTest, LinearDragBringsARollingBodyToAStop) {
    auto& body = car({0, 0.6f, 0});
    frames(20);
    body.setVelocity({0, 0, 10});
    body.setDrag(4.0f);
    frames(120);
    EXPECT_LT(glm::length(body.velocity()), 0.2f);
    EXPECT_FLOAT_EQ(body.drag(), 4.0f);
}

// More bodies resting on the ground than Bullet keeps contacts for in its pools: the rest are
// allocated as needed, and every body still stands on the ground.
TEST_F(PhysicsTest, MoreContactsThanThePoolsHoldStillHold) {
    std::vector<engine::Rigidbody*> boxes;
    for (int i = 0; i < 300; ++i) {
        auto& o = object("Box", {static_cast<float>(i % 20) * 3.0f - 30.0f, 1.0f,
                                 static_cast<float>(i / 20) * 3.0f - 22.0f});
        o.addComponent<engine::BoxCollider>().size = {1, 1, 1};
        boxes.push_back(&o.addComponent<engine::Rigidbody>());
        boxes.back()->mass = 10;
        o.setActive(true);
    }
    frames(90);
    for (const engine::Rigidbody* box : boxes) {
        EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    }
}

TEST_F(PhysicsTest, CollidersOnChildrenMoveWithTheBodyOnTheirAncestor) {
    auto& root = object("Truck", {0, 1, 0});
    auto& body = root.addComponent<engine::Rigidbody>();
    body.useGravity = false;
    auto& cab = root.createChild("Cab");
    cab.transform().setLocalPosition({0, 0, 2});
    cab.addComponent<engine::BoxCollider>().size = {2, 2, 1};
    root.setActive(true);
    zone("Gate", {0, 1, 12}, {6, 4, 1});
    frames(1);
    body.setVelocity({0, 0, 10});
    frames(60);
    // The cab (2 m ahead) reaches the gate; the event goes to the cab and the truck's root.
    EXPECT_THAT(events, testing::Contains("Gate:enter:Cab"));
    EXPECT_THAT(events, testing::Contains("Truck:enter:Gate"));
    EXPECT_EQ(cab.getComponent<engine::BoxCollider>()->attachedRigidbody(), &body);
}

// A platform cuts a stalled frame to the longest frame the engine simulates; physics must then
// move on exactly as far as the clock did, or a car and its timers part ways after every stall.
TEST_F(PhysicsTest, FramesUpToTheLongestMovePhysicsAsFarAsTheClock) {
    struct Case {
        double seconds;
        std::int64_t steps;
    };
    for (const Case& c : {Case{engine::kLongestFrameSeconds, engine::kMaxStepsPerFrame},
                          Case{1.0 / 60.0, 1}, Case{1.0 / 30.0, 2}}) {
        const std::int64_t stepsBefore = physics().stepCount();
        const double clockBefore = world().time().time();
        engine.frame(c.seconds);
        const std::int64_t steps = physics().stepCount() - stepsBefore;
        EXPECT_EQ(steps, c.steps) << c.seconds;
        EXPECT_NEAR(static_cast<double>(steps) * engine::kFixedStepSeconds,
                    world().time().time() - clockBefore, 1e-6)
            << c.seconds;
    }
}

// Fixed colliders keep their boxes between moves: one that game code moves must still be found
// where it went, and no longer where it was.
TEST_F(PhysicsTest, RaysFindAFixedColliderWhereGameCodeMovedIt) {
    auto& wall = object("Wall", {0, 1, 10});
    wall.setLayer(kWallLayer);
    wall.addComponent<engine::BoxCollider>().size = {4, 2, 1};
    wall.setActive(true);
    frames(2);
    const auto mask = engine::layers::mask(kWallLayer);
    ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f, mask));

    wall.transform().setPosition({20, 1, 10});
    frames(1);
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f, mask));
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f));
    const auto moved = physics().raycast({20, 1, 0}, {0, 0, 1}, 50.0f, mask);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->distance, 9.5f, 0.01f);
}

// A body that moves pushes the bodies it meets from where it is now, whichever way it moved.
TEST_F(PhysicsTest, KinematicBodyMovedByGameCodeIsMetWhereItWent) {
    auto& block = object("Block", {0, 1, 10});
    block.setLayer(kWallLayer);
    block.addComponent<engine::BoxCollider>().size = {2, 2, 2};
    block.addComponent<engine::Rigidbody>().isKinematic = true;
    block.setActive(true);
    frames(2);
    for (float x : {6.0f, 12.0f, 18.0f}) {
        block.transform().setPosition({x, 1, 10});
        frames(1);
        const auto hit =
            physics().raycast({x, 1, 0}, {0, 0, 1}, 50.0f, engine::layers::mask(kWallLayer));
        ASSERT_TRUE(hit) << "at x " << x;
        EXPECT_EQ(hit->object, &block);
        EXPECT_NEAR(hit->distance, 9.0f, 0.01f);
    }
}

// Rays on the layers of a few objects test those objects alone: an object that changes layer
// must be found on its new layer at once, and not on its old one.
TEST_F(PhysicsTest, RaysFollowAnObjectThatChangesLayer) {
    constexpr int kCarsLayer = 9;
    auto& box = object("Box", {0, 1, 10});
    box.setLayer(kWallLayer);
    box.addComponent<engine::BoxCollider>().size = {2, 2, 2};
    box.setActive(true);
    frames(1);
    ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f, engine::layers::mask(kWallLayer)));
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f, engine::layers::mask(kCarsLayer)));
    box.setLayer(kCarsLayer);
    EXPECT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f, engine::layers::mask(kCarsLayer)));
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f, engine::layers::mask(kWallLayer)));
}

// The nearest of many: a few objects tested one by one give the same answer as the whole
// broadphase, including when the nearest is not the first made.
TEST_F(PhysicsTest, RayOnAFewObjectsFindsTheNearestOfThem) {
    // A city of many blocks off to the side, so that a ray for every layer walks the broadphase.
    for (int i = 0; i < 100; ++i) {
        auto& block =
            object("Block" + std::to_string(i), {100.0f + 3.0f * static_cast<float>(i), 1, 0});
        block.setLayer(kGroundLayer);
        block.addComponent<engine::BoxCollider>().size = {1, 2, 1};
        block.setActive(true);
    }
    for (int i = 0; i < 5; ++i) {
        auto& box = object("Box" + std::to_string(i), {0, 1, 30.0f - 5.0f * static_cast<float>(i)});
        box.setLayer(kWallLayer);
        box.addComponent<engine::BoxCollider>().size = {2, 2, 1};
        box.setActive(true);
    }
    frames(1);
    const auto few =
        physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f, engine::layers::mask(kWallLayer));
    ASSERT_TRUE(few);
    EXPECT_EQ(few->object->name(), "Box4");
    EXPECT_NEAR(few->distance, 9.5f, 0.01f);
    const auto all = physics().raycast({0, 1, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->object, few->object);
    EXPECT_FLOAT_EQ(all->distance, few->distance);
}

// A trigger carried by a body (a car's door reach) meets what it is driven into, fixed
// colliders too, but never the body that carries it, which it always overlaps.
TEST_F(PhysicsTest, ACarriedTriggerMeetsWhatItReachesButNeverItsOwnBody) {
    auto& post = object("Post", {-1.5f, 1, 12});
    post.addComponent<engine::BoxCollider>().size = {0.5f, 2, 0.5f};
    post.setActive(true);
    auto& body = car({0, 0.6f, 0});
    auto& reach = body.gameObject().createChild("Reach");
    reach.addComponent<ContactLog>().events = &events;
    reach.transform().setLocalPosition({-1.5f, 0.4f, 0});
    auto& box = reach.addComponent<engine::BoxCollider>();
    box.size = {1.4f, 1.6f, 1.6f};
    box.setTrigger(true);
    frames(10);
    EXPECT_THAT(events, IsEmpty());
    push(body, 10.0f, 1.2f);  // the reach over the post, the car past its side
    // The post's own log, the trigger's, and the carrying car's, which hears its triggers.
    EXPECT_THAT(events,
                UnorderedElementsAre("Post:enter:Reach", "Reach:enter:Post", "Car:enter:Post"));
}

// A fixed trigger meets only what moves; once a body comes above it, it moves with that body and
// meets the fixed things it reaches.
TEST_F(PhysicsTest, AFixedTriggerMeetsFixedThingsOnlyOnceABodyCarriesIt) {
    auto& post = object("Post", {0, 1, 0});
    post.addComponent<engine::BoxCollider>().size = {0.5f, 2, 0.5f};
    post.setActive(true);
    zone("Other", {0, 1, 0.5f}, {2, 2, 2});
    auto& hook = object("Hook", {0, 1, 0});
    hook.addComponent<engine::BoxCollider>().size = {1, 1, 1};
    hook.getComponent<engine::BoxCollider>()->setTrigger(true);
    hook.setActive(true);
    frames(10);
    EXPECT_THAT(events, IsEmpty());  // fixed things never report meeting each other
    hook.addComponent<engine::Rigidbody>().isKinematic = true;
    frames(2);
    EXPECT_THAT(events, UnorderedElementsAre("Hook:enter:Post", "Post:enter:Hook",
                                             "Hook:enter:Other", "Other:enter:Hook"));
}

// Rays that look for bodies among many on their layers find, among those near them, the nearest,
// as the whole broadphase does, wherever the bodies have moved to.
TEST_F(PhysicsTest, RaysAmongManyBodiesFindTheNearestWhereverTheyMoved) {
    std::vector<engine::GameObject*> bodies;
    for (int i = 0; i < 150; ++i) {
        auto& o =
            object("Body" + std::to_string(i), {-150.0f + 2.0f * static_cast<float>(i), 1, 20.0f});
        o.setLayer(kWallLayer);
        o.addComponent<engine::BoxCollider>().size = {1, 1, 1};
        o.addComponent<engine::Rigidbody>().isKinematic = true;
        o.setActive(true);
        bodies.push_back(&o);
    }
    frames(1);
    const engine::layers::Mask walls = engine::layers::mask(kWallLayer);
    struct Case {
        glm::vec3 from, direction;
        const char* nearest;  // nullptr: a miss
    };
    // Body75 stands at x 0; a ray along x from far off meets Body0 first.
    const Case cases[] = {{{0, 1, 0}, {0, 0, 1}, "Body75"},
                          {{-200, 1, 20}, {1, 0, 0}, "Body0"},
                          {{1, 1, 0}, {0, 0, 1}, nullptr},
                          {{0, 5, 0}, {0, 0, 1}, nullptr}};
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            const auto hit = physics().raycast(c.from, c.direction, 300.0f, walls);
            const auto all = physics().raycast(c.from, c.direction, 300.0f);
            ASSERT_EQ(hit.has_value(), c.nearest != nullptr) << c.nearest;
            if (!hit) continue;
            EXPECT_EQ(hit->object->name(), c.nearest);
            ASSERT_TRUE(all);
            EXPECT_EQ(all->object, hit->object);
            EXPECT_FLOAT_EQ(all->distance, hit->distance);
        }
        // Every body moves 40 m along z and back by the next round: the rays follow them.
        for (auto* o : bodies) o->transform().translate({0, 0, 40}, engine::Space::World);
        frames(1);
        for (auto* o : bodies) o->transform().translate({0, 0, -40}, engine::Space::World);
        frames(1);
    }
    bodies[75]->transform().translate({0, 0, 100}, engine::Space::World);
    frames(1);
    const auto moved = physics().raycast({0, 1, 0}, {0, 0, 1}, 300.0f, walls);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->object->name(), "Body75");
    EXPECT_NEAR(moved->distance, 119.5f, 0.01f);
}

}  // namespace
