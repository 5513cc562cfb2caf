/*
 * Plays the first level's passenger pick-up frame by frame and checks who holds the car, the view
 * and the controls at each point. The helpers enter the level, put the car on the spot and leave
 * the passenger a walk away; a test then runs frames until the passenger boards, the time-out
 * passes or the run is lost. Boarding is the turning point: the car stays frozen up to it, and
 * with it the car, the driving view and the controls come back together. The helpers look objects
 * up in the live scene, so a level has to be entered first.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "game/frontend/gameplay.h"
#include "game/guidance/directional_arrow.h"
#include "game/level/box_detect.h"
#include "game/level/door_swing.h"
#include "game/level/passngr_move.h"
#include "kits/minimap/minimap.h"
#include "kits/traffic/traffic_car.h"
#include "kits/vehicle/car_controls.h"
#include "tests/scenes/level_scene_fixture.h"

namespace {

using game::GameManager;

class PickUpTest : public testing_support::LevelSceneFixture {
  protected:
    // Counts at 60 frames a second, so 1.5 s is 90 frames. Rounding keeps a product that lands
    // just under a whole number from losing a frame.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

    GameManager& runLevelZero() {
        GameManager& gm = enterLevel({{"Level", 0}, {"OnBoardMs", 1}});
        startRun(gm);
        return gm;
    }
    // The spot is found by its place in the tree, as the level's first child, and the passenger as
    // the spot's first child. Reordering the children in the scene would make these helpers return
    // other objects.
    engine::GameObject& pickUp(GameManager& gm) { return *gm.Levels[0]->child(0); }
    engine::GameObject& passenger(GameManager& gm) { return *pickUp(gm).child(0); }
    game::passngrMove& boarding(GameManager& gm) {
        return *passenger(gm).getComponent<game::passngrMove>();
    }
    // Fits only runs with the first car; a test that chooses another car has to take the body from
    // that car.
    engine::Rigidbody& carBody() { return *object("Player[0]").getComponent<engine::Rigidbody>(); }

    /// Stands the passenger a few metres along the pavement from the spot, so that boarding
    /// takes a walk, and drops the car on the spot as if it had driven there.
    void driveIntoPickUp(GameManager& gm) {
        engine::GameObject& spot = pickUp(gm);
        passenger(gm).transform().setPosition(spot.transform().position() +
                                              glm::vec3{0.0f, 0.0f, 7.0f});
        carBody().teleport(spot.transform().position(), object("Player[0]").transform().rotation());
        // Both moves are made before a frame runs, so the pick-up starts with the 7-unit gap
        // already there. The frames let the physics notice the car in the zone.
        frames(2);
    }
    // A straight line in three dimensions, height included, so it serves for comparing two moments
    // and need not reach zero at the door.
    float passengerToDoor(GameManager& gm) {
        return glm::length(passenger(gm).transform().position() -
                           object("Player[0]").findChild("DoorTarget")->transform().position());
    }
};

TEST_F(PickUpTest, TheCarIsHeldWhileThePassengerWalksToItThenLetGoWithTheTalk) {
    GameManager& gm = runLevelZero();
    // The car has to start free, or the freeze checked below would not prove that the pick-up
    // caused it.
    ASSERT_EQ(carBody().constraints(), engine::constraints::kNone);
    engine::GameObject& beacon = *pickUp(gm).findChild("Beacon");
    engine::GameObject& pointer = *pickUp(gm).findChild("Pointer");
    auto& dot = *pickUp(gm).getComponent<kits::MinimapMarker>();
    driveIntoPickUp(gm);
    EXPECT_TRUE(beacon.activeInHierarchy()) << "the spot is marked while the passenger walks";
    EXPECT_TRUE(pointer.activeInHierarchy());

    EXPECT_EQ(carBody().constraints(), engine::constraints::kFreezeAll);
    // The whole line-up of cars is re-tagged, not just the one being driven.
    for (const auto& car : gm.Player) EXPECT_EQ(car->tag(), "CAR");
    EXPECT_TRUE(active("AnimCamera[0]"));
    EXPECT_FALSE(active("MainCamera"));
    EXPECT_FALSE(gm.ControlCanvas->enabled());
    // The gap is kept as a baseline: it must exceed 3 units so that there is a walk to watch, and
    // one second later it must have shrunk by more than 1.
    const float startGap = passengerToDoor(gm);
    EXPECT_GT(startGap, 3.0f);

    seconds(1.0);
    EXPECT_LT(passengerToDoor(gm), startGap - 1.0f) << "the passenger walks to the door";
    EXPECT_FALSE(boarding(gm).boarded());
    EXPECT_EQ(carBody().constraints(), engine::constraints::kFreezeAll);

    // Steps one frame at a time, up to 720 frames or 12 s, so the checks after the loop look at
    // the very frame in which boarding happened. The car, the camera and the controls must
    // therefore all be handed back in that frame, not some time later.
    int waited = 0;
    while (!boarding(gm).boarded() && waited < 60 * 12) {
        frames();
        ++waited;
    }
    ASSERT_TRUE(boarding(gm).boarded()) << "reached the door well before the time-out";
    EXPECT_EQ(carBody().constraints(), engine::constraints::kNone);
    EXPECT_TRUE(active("MainCamera"));
    EXPECT_FALSE(active("AnimCamera[0]"));
    EXPECT_TRUE(gm.ControlCanvas->enabled());
    EXPECT_FALSE(passenger(gm).activeSelf()) << "now seated";
    EXPECT_TRUE(active("Seated0"));
    EXPECT_FALSE(active("Stars[0]"));
    EXPECT_NE(pickUp(gm).tag(), "Parking") << "nothing heads for the spot any more";
    EXPECT_FALSE(beacon.activeInHierarchy()) << "nor marks it";
    EXPECT_FALSE(pointer.activeInHierarchy());
    EXPECT_FALSE(dot.enabled());
    EXPECT_FALSE(gm.dooropen[0]->getBool("DoorOpen"));
    EXPECT_EQ(object("Player[0]").tag(), "CAR");

    seconds(2.5);
    EXPECT_TRUE(active("pasgTalk")) << "the talk has begun";
    auto& arrow = *object("DirArrow[0]").getComponent<game::Directional_Arrow>();
    EXPECT_FALSE(arrow.pickupon);
    // The arrow has to point at the finish once the passenger is in. Only x and z are compared, so
    // a difference in height does not count, and a dot product above 0.99 allows about 8 degrees
    // of error.
    const glm::vec3 toFinish = gm.Levels[0]->findChild("Finish")->transform().position() -
                               object("DirArrow[0]").transform().position();
    const glm::vec3 facing = object("DirArrow[0]").transform().forward();
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2{toFinish.x, toFinish.z}),
                       glm::normalize(glm::vec2{facing.x, facing.z})),
              0.99f);
}

// The run is lost half a second into the walk. At a time scale of 0.2, five seconds of frames make
// one second of game time, so the long wait covers the whole time-out and 0.4 s more.
TEST_F(PickUpTest, ALossWhileThePassengerWalksKeepsTheCarHeldBehindThePopup) {
    GameManager& gm = runLevelZero();
    driveIntoPickUp(gm);
    seconds(0.5);
    runOutOfTime(gm);
    // Past the time-out too: neither the door nor the time-out lets the car go.
    seconds(game::BoxDetect::kBoardingTimeout * 5.0 + 2.0);  // behind the popup time runs at 0.2
    EXPECT_TRUE(active("Failed_PopUp"));
    EXPECT_FALSE(boarding(gm).boarded());
    EXPECT_EQ(carBody().constraints(), engine::constraints::kFreezeAll);
}

TEST_F(PickUpTest, APassengerWhoCannotReachTheDoorBoardsAfterTheTimeOut) {
    GameManager& gm = runLevelZero();
    driveIntoPickUp(gm);
    // With the agent stopped 7 units from the door, only the time-out can complete the boarding.
    // The two waits check it from both sides: about one second before it and about half a second
    // after.
    passenger(gm).getComponent<engine::NavAgent>()->isStopped = true;
    seconds(game::BoxDetect::kBoardingTimeout - 1.0);
    EXPECT_FALSE(boarding(gm).boarded());
    EXPECT_EQ(carBody().constraints(), engine::constraints::kFreezeAll);
    seconds(1.5);
    EXPECT_TRUE(boarding(gm).boarded());
    EXPECT_EQ(carBody().constraints(), engine::constraints::kNone);
}

TEST_F(PickUpTest, ATrafficCarInTheZoneStartsNoPickUp) {
    GameManager& gm = runLevelZero();
    engine::GameObject& traffic = object("Traffic[0]");
    // Makes sure that the object really is a traffic car; otherwise a zone that ignored it would
    // prove nothing.
    ASSERT_NE(traffic.getComponent<kits::TrafficCar>(), nullptr);
    traffic.transform().setPosition(pickUp(gm).transform().position());
    frames(3);
    EXPECT_FALSE(pickUp(gm).getComponent<game::BoxDetect>()->pickedUp());
    EXPECT_EQ(object("Player[0]").tag(), "Player");
    EXPECT_EQ(carBody().constraints(), engine::constraints::kNone);
    EXPECT_EQ(pickUp(gm).tag(), "Parking");
}

TEST_F(PickUpTest, TheRearDoorOfTheFirstTwoCarsOpensForAPassengerStillOnTheWay) {
    for (int chosen : {0, 1, 2}) {
        // The choice of car is global state and has to be set before the level is entered.
        game::gameplay::count = chosen;
        GameManager& gm = enterLevel({{"Level", 0}, {"OnBoardMs", 1}});
        startRun(gm);
        engine::GameObject& car = *gm.Player[static_cast<size_t>(chosen)];
        engine::GameObject& spot = pickUp(gm);
        // Far enough along that the walk outlasts the four and a half seconds before the door.
        passenger(gm).transform().setPosition(spot.transform().position() +
                                              glm::vec3{14.0f, 0.0f, 0.0f});
        car.getComponent<engine::Rigidbody>()->teleport(spot.transform().position(),
                                                        car.transform().rotation());
        // 288 frames, 0.3 s past the moment the door starts to open. The passenger must still be
        // walking, or the door might already be closing.
        seconds(4.8);
        ASSERT_FALSE(boarding(gm).boarded()) << chosen;
        engine::GameObject* hinge = car.findChild("DoorHinge");
        // Cars 0 and 1 have a hinged door and car 2 has none, so for car 2 the pass ends here.
        EXPECT_EQ(hinge != nullptr, chosen <= 1) << chosen;
        if (!hinge) continue;
        EXPECT_TRUE(gm.dooropen[static_cast<size_t>(chosen)]->getBool("DoorOpen"));
        // Open means out of the body: the door panel stands off the car's left side, beyond
        // its hinge, not folded in across the back seat.
        frames(30);  // the rest of the swing
        // An exact comparison: the swing has to stop on its end angle, not merely come near it.
        ASSERT_EQ(hinge->getComponent<game::DoorSwing>()->angle(),
                  hinge->getComponent<game::DoorSwing>()->openDegrees);
        const engine::GameObject* panel = hinge->findChild("Door");
        ASSERT_NE(panel, nullptr);
        // Taken into the car's own space, so its heading in the world does not matter; a smaller x
        // is further left. The hinge's local position is comparable as long as its parent shares
        // the car's frame.
        const glm::vec3 onCar =
            car.transform().inverseTransformPoint(panel->transform().position());
        EXPECT_LT(onCar.x, hinge->transform().localPosition().x - 0.3f) << "outside the body";
        int waited = 0;
        while (!boarding(gm).boarded() && waited++ < 60 * 10) frames();
        seconds(1.0);
        EXPECT_FALSE(gm.dooropen[static_cast<size_t>(chosen)]->getBool("DoorOpen"));
        EXPECT_EQ(hinge->getComponent<game::DoorSwing>()->angle(), 0.0f) << "shut again";
    }
    // The choice outlives this test, so it goes back to the first car, which the other tests take
    // for granted through Player[0].
    game::gameplay::count = 0;
}

// Resuming must not switch the controls on regardless of the pick-up, or the player would get them
// while the car is still frozen. They stay off after the resume and return with the boarding.
TEST_F(PickUpTest, APauseWhileThePassengerWalksGivesTheControlsBackOnlyWithTheBoarding) {
    GameManager& gm = runLevelZero();
    driveIntoPickUp(gm);
    gm.PauseMenu();
    frames();
    gm.Resume();
    frames();
    auto* seat = object("Player[0]").getComponent<kits::CarControls>();
    EXPECT_FALSE(gm.ControlCanvas->enabled());
    EXPECT_FALSE(seat->enabled());
    int waited = 0;
    while (!boarding(gm).boarded() && waited++ < 60 * 12) frames();
    ASSERT_TRUE(boarding(gm).boarded());
    EXPECT_TRUE(gm.ControlCanvas->enabled());
    EXPECT_TRUE(seat->enabled()) << "the player drives on";
}

}  // namespace
