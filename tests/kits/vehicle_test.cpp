#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/exact_rays.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "kits/roads/road_network.h"
#include "kits/vehicle/car_chase_camera.h"
#include "kits/vehicle/car_controls.h"
#include "kits/vehicle/drive_inputs.h"
#include "kits/vehicle/nearby_rays.h"
#include "tests/kits/kit_fixture.h"

namespace {

class CarTest : public testing::Test, public testing_support::CarFixture {
  protected:
    void SetUp() override {
        loadScene("Drive", [&](engine::Scene& scene) {
            buildGround(scene);
            car = &buildCar(scene, {0, 0.5f, 0});
        });
        frames(60);  // settle on its springs
        body = car->gameObject().getComponent<engine::Rigidbody>();
    }
    glm::vec3 position() const { return car->transform().position(); }
    // A test that destroys the car sets this to null. position() dereferences it without a check,
    // so it must not be called again until another car is built.
    kits::Car* car = nullptr;
    // Looked up once in SetUp. It belongs to that first car and is not refreshed when a test
    // builds another.
    engine::Rigidbody* body = nullptr;
};

TEST_F(CarTest, RestsOnFourWheelsWithoutCreepOrJitter) {
    EXPECT_EQ(car->wheelsOnGround(), 4);
    const glm::vec3 before = position();
    // Ten seconds: a steady creep of only 2 mm/s would already reach the 2 cm limit.
    frames(600);
    EXPECT_LT(glm::length(position() - before), 0.02f);
    EXPECT_LT(std::abs(car->speed()), 0.05f);
    // up().y is the cosine of the tilt, so 0.999 allows about 2.6 degrees.
    EXPECT_GT(car->transform().up().y, 0.999f);
}

TEST_F(CarTest, ThrottleDrivesForwardUpToTopSpeedAndReverseBacksUp) {
    placeCar(*car, {0, 0.1f, -450});  // room for the half a minute to top speed
    drive(*car, 1.0f, 0.0f, 3.0f);
    // The car faces +z, so this asks for more than 8 m from the start at -450 within three
    // seconds.
    EXPECT_GT(position().z, -442.0f);
    EXPECT_LT(car->speed(), kFiftyKmh) << "a cab takes some seconds to reach city speed";
    EXPECT_NEAR(position().x, 0.0f, 0.5f);
    drive(*car, 1.0f, 0.0f, 30.0f);
    EXPECT_LE(car->speed(), car->topSpeed + 1.0f);
    EXPECT_GT(car->speed(), car->topSpeed - 3.0f);

    drive(*car, -1.0f, 0.0f, 8.0f);  // brakes first, then reverses
    // speed() is signed and drops below zero when the car backs up, while reverseTopSpeed is a
    // positive size and is negated for the lower bound.
    EXPECT_LT(car->speed(), -1.0f);
    EXPECT_GE(car->speed(), -car->reverseTopSpeed - 1.0f);
}

TEST_F(CarTest, PositiveSteerTurnsRightAndSteeringNarrowsWithSpeed) {
    drive(*car, 0.5f, 1.0f, 4.0f);
    EXPECT_GT(position().x, 3.0f);
    // With the car starting out along +z, its right is +x; 0.3 is a heading change of about 17
    // degrees.
    EXPECT_GT(car->transform().forward().x, 0.3f);
    // Taken after a slow turn at full steer. The straight run that follows only gains speed, then
    // full steer is applied again and the angle must be under 80 percent of this one: 30 degrees
    // would have to fall below 24.
    const float slowAngle = car->steeringDegrees();
    drive(*car, 1.0f, 0.0f, 8.0f);
    drive(*car, 1.0f, 1.0f, 0.5f);
    EXPECT_LT(car->steeringDegrees(), slowAngle * 0.8f);
    EXPECT_GT(car->transform().up().y, 0.9f);  // a fast full turn keeps it on its wheels
}

TEST_F(CarTest, OffThePedalsItRollsOnAWhileThenSlowsToAWalk) {
    ASSERT_TRUE(reach(*car, kFiftyKmh));
    car->input = {};
    frames(3 * 60);
    // After three seconds 65 percent of the speed is left, 32.5 km/h; the 27 seconds after that
    // make half a minute in all.
    EXPECT_GT(car->speed(), 0.65f * kFiftyKmh) << "coasting, not braking";
    frames(27 * 60);
    EXPECT_LT(car->speed(), 5.0f / 3.6f) << "engine braking, rolling and air resistance";
    EXPECT_GT(car->speed(), -0.05f) << "and never backwards";
}

TEST_F(CarTest, StopsFromFiftyInTheDistanceOfARealTyre) {
    struct Case {
        const char* what;
        kits::CarInput hold;
        // Going from 50 km/h, about 13.9 m/s, to rest in 10 to 20 m means an average deceleration
        // between about 9.6 and 4.8 m/s².
        float shortest, longest;  // metres
    };
    // The inner braces are throttle, steering, brake and handbrake, in that order. Full reverse
    // throttle at speed has to stop the car within the same limits as the brake pedal.
    const Case cases[] = {
        {"brake pedal", {0, 0, 1, false}, 10, 20},
        {"reverse held", {-1, 0, 0, false}, 10, 20},
        {"handbrake, the rear locked", {0, 0, 0, true}, 14, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeCar(*car, {0, 0.1f, -300});
        ASSERT_TRUE(reach(*car, kFiftyKmh));
        // Taken after reach, so the run-up to speed does not count towards the stopping distance.
        const glm::vec3 from = position();
        car->input = c.hold;
        // Checked after every frame, because with reverse held the car would start backwards once
        // stopped and spoil the distance. The cap of 20 seconds ends the loop for a car that never
        // stops.
        for (int i = 0; i < 20 * 60 && car->speed() > 0.1f; ++i) frames(1);
        const float distance = glm::length(position() - from);
        EXPECT_GT(distance, c.shortest);
        EXPECT_LT(distance, c.longest);
        EXPECT_NEAR(position().x, from.x, 1.0f) << "it stops in a straight line";
    }
}

// Entered at city speed, full lock makes the tyres slide rather than lift a wheel, with the
// foot off the throttle or down.
TEST_F(CarTest, AFullLockTurnAtFiftyKeepsAllFourWheelsDown) {
    for (const float throttle : {0.0f, 1.0f}) {
        SCOPED_TRACE(throttle);
        placeCar(*car, {0, 0.1f, -300});
        ASSERT_TRUE(reach(*car, kFiftyKmh));
        car->input = {throttle, 1.0f, 0.0f, false};
        // This and fewestWheels keep the worst value of all frames, so a wheel that lifts for a
        // single frame still fails the test.
        float lowestUp = 1.0f;
        float turned = 0.0f;  // degrees
        int fewestWheels = 4;
        for (int i = 0; i < 6 * 60; ++i) {
            const glm::vec3 before = car->transform().forward();
            frames(1);
            lowestUp = std::min(lowestUp, car->transform().up().y);
            fewestWheels = std::min(fewestWheels, car->wheelsOnGround());
            // For two nearly level headings the y of their cross product is the sine of the angle
            // between them, positive to the right: from (0, 0, 1) to (0.02, 0, 1) it is 0.02,
            // about 1.1 degrees. Adding up small steps lets the total pass 90 degrees, which one
            // asin from start to end could not show.
            turned += glm::degrees(std::asin(glm::cross(before, car->transform().forward()).y));
        }
        EXPECT_GT(turned, 120.0f) << "a real turn, to the right";
        EXPECT_GT(lowestUp, 0.97f) << "leans no more than about 14 degrees";
        EXPECT_EQ(fewestWheels, 4);
    }
}

TEST_F(CarTest, OnItsRoofItRightsItselfAfterAWhileOrAtOnceOnTheResetKey) {
    // The pass without the key must come first: the second one adds CarControls to the same car,
    // and the component stays on it.
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "Reset key" : "by itself");
        if (key) car->gameObject().addComponent<kits::CarControls>();
        // The right-hand factor applies first: a yaw of 30 degrees, then half a turn about z that
        // puts the roof down. The nose ends up near (-0.5, 0, 0.87), off the z axis, so a car that
        // was simply reset to face +z would fail the heading check below.
        const glm::quat overturned = glm::angleAxis(glm::pi<float>(), glm::vec3{0, 0, 1}) *
                                     glm::angleAxis(glm::radians(30.0f), glm::vec3{0, 1, 0});
        placeCar(*car, {5, 1.5f, 5}, overturned);
        ASSERT_LT(car->transform().up().y, -0.9f) << "it lies on its roof";
        const glm::vec3 lying = position();
        const glm::vec3 nose = car->transform().forward();
        if (key) {
            // With the time scale at zero a frame still runs and sees the key, but the car must
            // stay on its roof.
            world().time().setTimeScale(0.0f);
            engine.input().tap(engine::Key::Reset);
            frames(1);
            EXPECT_LT(car->transform().up().y, -0.9f) << "not while time stands still";
            world().time().setTimeScale(1.0f);
            frames(1);  // let go of the key, so that the next tap is a new press
            engine.input().tap(engine::Key::Reset);
            frames(1);
        } else {
            // Ends 1.5 seconds short of the delay, and the two seconds that follow go half a
            // second past it. A delay of 4 would give 150 frames here.
            frames(static_cast<int>((car->rightingDelay - 1.5f) * 60.0f));
            EXPECT_LT(car->transform().up().y, -0.9f) << "not at once: it might still roll back";
            frames(2 * 60);
        }
        EXPECT_GT(car->transform().up().y, 0.99f);
        frames(60);
        EXPECT_GT(car->transform().up().y, 0.99f);
        EXPECT_EQ(car->wheelsOnGround(), 4);
        EXPECT_LT(std::abs(car->speed()), 0.1f);
        // Only x and z are compared, since righting the car changes its height.
        EXPECT_LT(glm::length(glm::vec2{position().x - lying.x, position().z - lying.z}), 0.5f);
        const glm::vec3 ahead = car->transform().forward();
        // Both headings are flattened to the ground and normalized, so the dot product is the
        // cosine of the angle between them; 0.99 is about 8 degrees.
        EXPECT_GT(glm::dot(glm::normalize(glm::vec2{ahead.x, ahead.z}),
                           glm::normalize(glm::vec2{nose.x, nose.z})),
                  0.99f)
            << "it keeps the way it faced";
    }
}

// Righting a car stops it where it is: on a moving car the key would be a brake of no length.
TEST_F(CarTest, TheResetKeyDoesNothingToACarOnTheMove) {
    car->gameObject().addComponent<kits::CarControls>();
    kits::DriveInputs::of(world()).held.throttle = 1.0f;
    frames(4 * 60);
    const float before = car->speed();
    ASSERT_GT(before, 8.0f);
    engine.input().tap(engine::Key::Reset);
    frames(1);
    EXPECT_GT(car->speed(), before - 0.5f);
}

// A car held in place (as while a passenger boards) is not moved by the key either.
TEST_F(CarTest, TheResetKeyLeavesACarHeldInPlaceWhereItIs) {
    car->gameObject().addComponent<kits::CarControls>();
    const glm::quat askew = glm::angleAxis(glm::radians(20.0f), glm::vec3{0, 0, 1});
    placeCar(*car, {5, 1.0f, 5}, askew);
    body->setConstraints(engine::constraints::kFreezeAll);
    const glm::vec3 held = position();
    engine.input().tap(engine::Key::Reset);
    frames(2);
    EXPECT_LT(glm::length(position() - held), 0.01f);
}

// Nose into a wall at a slant and held there by its own throttle, a car is set back in the lane
// beside it by Reset, facing the way the lane runs, clear of the wall, of a car parked in the
// lane and of a zone across it, and drives off.
TEST_F(CarTest, ResetSetsAWedgedCarBackInItsLaneClearOfWhatStandsThere) {
    engine::Scene& scene = *world().activeScene();
    auto& city = scene.createObject("City");
    auto& roads = city.addComponent<kits::RoadNetwork>();
    roads.laneOffset = 3.5f;
    roads.halfWidth = 7.0f;
    roads.connect(roads.addNode({0, 0, -100}), roads.addNode({0, 0, 100}));
    const auto solid = [&](const char* name, glm::vec3 at, glm::vec3 size, bool trigger) {
        auto& object = scene.createObject(name);
        object.transform().setPosition(at);
        auto& box = object.addComponent<engine::BoxCollider>();
        box.size = size;
        box.shapeChanged();
        box.setTrigger(trigger);
    };
    solid("Wall", {10, 2, 0}, {2, 4, 100}, false);  // the building line past the kerb
    solid("Parked", {3.5f, 0.8f, 21}, {1.8f, 1.4f, 4.2f}, false);  // a car in the lane
    solid("Zone", {3.5f, 1, 27}, {4, 2, 6}, true);                 // a pit across the lane

    car->gameObject().addComponent<kits::CarControls>();
    placeCar(*car, {6.9f, 0.1f, 20}, glm::angleAxis(glm::radians(80.0f), glm::vec3{0, 1, 0}));
    engine.input().setHeld(engine::Key::Up, true);
    frames(3 * 60);
    ASSERT_LT(glm::length(body->velocity()), 1.0f) << "wedged against the wall";

    engine.input().setHeld(engine::Key::Up, false);
    engine.input().tap(engine::Key::Reset);
    frames(2);
    EXPECT_NEAR(position().x, 3.5f, 0.05f) << "in the lane";
    EXPECT_GT(car->transform().forward().z, 0.99f) << "facing along it, the way the car faced";
    const float along = position().z;
    EXPECT_GT(std::abs(along - 21.0f), 4.0f) << "not on the parked car";
    EXPECT_GT(std::abs(along - 27.0f), 5.0f) << "not in the zone";
    EXPECT_LT(std::abs(along - 20.0f), 12.0f) << "near where it was";

    frames(30);
    const bool parkedAhead = along < 21.0f;
    engine.input().setHeld(parkedAhead ? engine::Key::Down : engine::Key::Up, true);
    frames(2 * 60);
    EXPECT_GT(std::abs(position().z - along), 3.0f) << "it drives off";
    EXPECT_EQ(car->wheelsOnGround(), 4);
}

// Nose on a wall, the throttle held: straight on it stays there, as against any wall; steering
// away, the nose slides along the wall and the car drives off that way.
TEST_F(CarTest, ANoseHeldOnAWallSlidesAlongItTheWayTheCarSteers) {
    auto& wall = world().activeScene()->createObject("Wall");
    wall.transform().setPosition({0, 2, 13});
    auto& box = wall.addComponent<engine::BoxCollider>();
    box.size = {60, 4, 2};  // its face at z = 12, across the car's way
    box.shapeChanged();
    for (const float steer : {0.0f, 1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        placeCar(*car, {0, 0.1f, 8});
        drive(*car, 1.0f, 0.0f, 2.0f);
        ASSERT_LT(std::abs(car->speed()), 0.5f) << "on the wall";
        drive(*car, 1.0f, steer, 4.0f);
        const glm::vec3 at = position();
        if (steer == 0.0f) {
            EXPECT_LT(std::abs(at.x), 0.3f);
            EXPECT_GT(car->transform().forward().z, 0.99f);
        } else {
            EXPECT_GT(at.x * steer, 3.0f) << "along the wall, the way it steered";
            EXPECT_GT(std::abs(car->speed()), 2.0f) << "and away";
        }
        EXPECT_LT(at.z, 12.0f - 1.0f) << "never into the wall";
    }
}

TEST_F(CarTest, FrozenCarStaysUnderEngineForceAndDrivesAgainAfterRelease) {
    body->setConstraints(engine::constraints::kFreezeAll);
    const glm::vec3 held = position();
    // Ten seconds of full throttle must not move the frozen body by a centimetre. Once the
    // constraints are cleared, the same throttle has to carry it five metres in two seconds.
    drive(*car, 1.0f, 0.0f, 10.0f);
    EXPECT_LT(glm::length(position() - held), 0.01f);
    body->setConstraints(engine::constraints::kNone);
    drive(*car, 1.0f, 0.0f, 2.0f);
    EXPECT_GT(position().z - held.z, 5.0f);
}

TEST_F(CarTest, KerbAndALightSideHitDoNotFlipIt) {
    auto& kerb = world().activeScene()->createObject("Kerb");
    kerb.transform().setPosition({0, 0.075f, 30});
    // Centred on z 30 and 20 m long, the box starts at z 20 and its top is 0.15 m high. Passing z
    // 25 below therefore means the car has climbed the edge.
    kerb.addComponent<engine::BoxCollider>().size = {20, 0.15f, 20};
    drive(*car, 0.6f, 0.0f, 6.0f);
    EXPECT_GT(position().z, 25.0f);
    EXPECT_GT(car->transform().up().y, 0.95f);

    car->input = {};
    frames(120);
    body->setVelocity(body->velocity() + glm::vec3{3.0f, 0, 0});  // a nudge from the side
    frames(120);
    EXPECT_GT(car->transform().up().y, 0.95f);
    EXPECT_EQ(car->wheelsOnGround(), 4);
}

// A city kerb turns a tyre that meets it at a slant back onto the road; met squarely it is
// climbed, and the climb costs some speed.
TEST_F(CarTest, AKerbMetAtASlantTurnsTheCarBackAndMetSquarelyIsClimbed) {
    auto& kerb = world().activeScene()->createObject("Pavement");
    kerb.setLayer(kGroundLayer);
    kerb.transform().setPosition({15, 0.075f, 0});
    auto& slab = kerb.addComponent<engine::BoxCollider>();
    slab.size = {20, 0.15f, 200};  // its kerb runs along z at x = 5
    slab.shapeChanged();
    struct Case {
        float degrees;  // off the kerb's line, towards it
        bool climbs;
    };
    for (const Case c : {Case{8, false}, Case{15, false}, Case{45, true}, Case{80, true}}) {
        SCOPED_TRACE(c.degrees);
        const glm::quat heading = glm::angleAxis(glm::radians(c.degrees), glm::vec3{0, 1, 0});
        // Far enough out that it meets the kerb after a second or so.
        const float out = std::min(3.0f, 12.0f * std::sin(glm::radians(c.degrees)));
        placeCar(*car, {5.0f - 1.0f - out, 0.1f, -60}, heading);
        const float speed = 30.0f / 3.6f;
        body->setVelocity(heading * glm::vec3{0, 0, speed});
        car->input = {0.25f, 0.0f, 0.0f, false};
        float widest = 0;
        for (int i = 0; i < 4 * 60; ++i) {
            frames(1);
            widest = std::max(widest, position().x);
            if (position().x > 7.0f) break;
        }
        EXPECT_GT(car->transform().up().y, 0.95f);
        if (c.climbs) {
            EXPECT_GT(position().x, 6.0f) << "up on the pavement";
            EXPECT_LT(car->speed(), speed * 0.95f) << "the bump slowed it";
        } else {
            EXPECT_LT(widest, 5.0f) << "its wheels never got up the kerb";
            EXPECT_LT(car->transform().forward().x, std::sin(glm::radians(c.degrees)))
                << "turned back along it";
        }
    }
}

TEST_F(CarTest, ChaseCameraSitsBehindAndAboveTheCar) {
    auto& cameraObject = world().activeScene()->createObject("Camera");
    auto& chase = cameraObject.addComponent<kits::CarChaseCamera>();
    chase.target = &car->gameObject();
    chase.snap();
    drive(*car, 1.0f, 0.0f, 2.0f);
    frames(60);
    // World axes are enough here because the car drives straight along +z: a negative z offset is
    // behind it.
    const glm::vec3 offset = cameraObject.transform().position() - position();
    EXPECT_LT(offset.z, -4.0f);
    EXPECT_GT(offset.y, 2.0f);
    EXPECT_GT(cameraObject.transform().forward().z, 0.8f);
}

}  // namespace

// The camera holds the car it follows by Ref: once the car is destroyed mid-run it follows
// nothing and stays where it was, both when it was told the target and when it found the
// player's car itself. (With a raw pointer this was a use after free in lateUpdate.)
TEST_F(CarTest, ChaseCameraOutlivesTheCarItFollows) {
    for (const bool explicitTarget : {true, false}) {
        SCOPED_TRACE(explicitTarget ? "target set" : "player car found");
        // The first pass destroys the car from SetUp, so the second needs one of its own.
        if (!car) {
            car = &buildCar(*world().activeScene(), {0, 0.5f, 0});
            frames(30);
        }
        auto& cameraObject = world().activeScene()->createObject("Camera");
        auto& chase = cameraObject.addComponent<kits::CarChaseCamera>();
        if (explicitTarget) chase.target = &car->gameObject();
        frames(30);
        const glm::vec3 resting = cameraObject.transform().position();
        EXPECT_GT(glm::length(resting), 1.0f) << "the camera moved behind the car";

        car->gameObject().destroy();
        // Cleared at once, both so that nothing uses the destroyed car and so that the next pass
        // knows to build another.
        car = nullptr;
        frames(30);
        EXPECT_EQ(chase.target.get(), nullptr);
        EXPECT_NEAR(glm::length(cameraObject.transform().position() - resting), 0.0f, 0.3f);
        // The old camera goes before the next pass creates its own under the same name.
        cameraObject.destroy();
        frames(1);
    }
}

// A car's burst of rays among the objects gathered near it meets what the whole world's ray
// meets, the same object at the same point; rays leaving the gathered box, or cast with nothing
// gathered, go to the world.
TEST_F(CarTest, RaysAmongTheObjectsNearACarHitWhatTheWorldsRaysHit) {
    // Kerbs, a wall and a post round the car, and a block far off.
    for (const glm::vec3 at : {glm::vec3{3, 0.1f, 0}, glm::vec3{-3, 0.1f, 2}, glm::vec3{0, 1, 6},
                               glm::vec3{1.5f, 1, -4}, glm::vec3{60, 1, 60}}) {
        auto& block = world().activeScene()->createObject("Block");
        block.transform().setPosition(at);
        block.addComponent<engine::BoxCollider>().size = {1, 2, 1};
    }
    frames(2);
    btCollisionWorld& bullet = engine.physics().dynamicsWorld();
    kits::NearbyRays rays(bullet);
    struct Ray {
        btVector3 from, to;
    };
    const Ray cases[] = {
        {{0, 0.5f, 0}, {0, -1, 0}},     // down onto the ground
        {{0, 0.2f, 0}, {5, 0.2f, 0}},   // sideways to a kerb
        {{0, 0.2f, 0}, {-5, 0.2f, 3}},  // slanting to the other
        {{0, 1, 0}, {0, 1, 8}},         // ahead to the wall
        {{0, 1, 0}, {0.1f, 1.1f, -6}},  // behind, past the post's edge
        {{0, 3, 0}, {0, 3, 5}},         // over everything
        {{0, 1, 0}, {60, 1, 60}},       // out of the gathered box: the world's
    };
    const auto cast = [&](const Ray& ray, bool nearby) {
        btCollisionWorld::ClosestRayResultCallback hit(ray.from, ray.to);
        if (nearby) {
            rays.rayTest(ray.from, ray.to, hit);
        } else {
            engine::rayTestWorld(bullet, ray.from, ray.to, hit);
        }
        return hit;
    };
    for (const bool gathered : {true, false}) {
        if (gathered) rays.gather({-6, -2, -6}, {6, 4, 9});
        for (const Ray& ray : cases) {
            const auto mine = cast(ray, true);
            const auto theirs = cast(ray, false);
            ASSERT_EQ(mine.hasHit(), theirs.hasHit());
            if (!mine.hasHit()) continue;
            EXPECT_EQ(mine.m_collisionObject, theirs.m_collisionObject);
            EXPECT_EQ(mine.m_closestHitFraction, theirs.m_closestHitFraction);
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(mine.m_hitPointWorld[axis], theirs.m_hitPointWorld[axis]);
        }
        rays.forget();
    }
}
