/*
 * Moves cars, a bike and traffic into the trigger zones of the levels and checks what each contact
 * does to the saved coins, the run's score, the win and fail flags and the logged events. A test
 * starts a run through the fixture, teleports a rigidbody into a zone and lets frames pass,
 * because a contact takes effect only once physics has stepped. Popups and events can lag behind
 * the flags, so tests that count them run many more frames first. Payments are tried with repeated
 * entries, which must change nothing the second time.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/course_zones.h"
#include "game/level/finish_zones.h"
#include "game/level/score_update.h"
#include "kits/traffic/traffic_car.h"
#include "scenes/content/physics_layers.h"
#include "tests/scenes/level_scene_fixture.h"

namespace {

using game::GameManager;

class LevelZonesTest : public testing_support::LevelSceneFixture {
  protected:
    // The coin total is saved before the level is entered, and the events logged up to the start
    // of the run are taken out, so a later count covers this run alone. From the default 1000
    // coins, one win reads 1400 and a second payment would read 1800.
    GameManager& runningLevel(int level, int coins = 1000) {
        saved().setInt("TotalScore", coins);
        GameManager& gm = enterLevel({{"Level", level}, {"OnBoardMs", 1}});
        startRun(gm);
        analytics().takeEvents();
        return gm;
    }
    engine::GameObject& car() { return object("Player[0]"); }
    engine::GameObject& zone(int level, const char* name) {
        engine::GameObject* found = object("Levels[" + std::to_string(level) + "]").findChild(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// Puts the vehicle at `at` and runs physics steps that report it: enough frames for some
    /// even in the slow motion behind the failure popup.
    void driveInto(engine::GameObject& vehicle, glm::vec3 at) {
        // The quaternion lists w first, so this is the identity rotation: whatever way the vehicle
        // faced before, it arrives level and facing along the world's axes.
        vehicle.getComponent<engine::Rigidbody>()->teleport(at, glm::quat{1, 0, 0, 0});
        frames(20);
    }
    // Parks the vehicle at z = -400, so that the next driveInto is a new entry and not a longer
    // stay in the same zone.
    void driveOut(engine::GameObject& vehicle) { driveInto(vehicle, {0, 0.5f, -400.0f}); }
    // This is the score of the run, a counter apart from the saved TotalScore coins; a win raises
    // both, by different amounts.
    int score() {
        return GameManager::inst->gameObject().getComponent<game::ScoreUpdate>()->scoregot;
    }
    // Matches whole names, so an event for Level_2 is not mixed up with one for Level_20.
    int countOf(const std::vector<std::string>& events, const std::string& name) {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

TEST_F(LevelZonesTest, TheCarWithItsPassengerWinsAtTheFinishOnceAndTheCameraCirclesIt) {
    GameManager& gm = runningLevel(1);
    engine::GameObject& finish = zone(1, "Finish");
    ASSERT_EQ(finish.tag(), "finishline");
    ASSERT_TRUE(finish.activeInHierarchy()) << "it shows with the level";
    car().setTag("CAR");  // the pick-up re-tags the car
    // Where the driving camera stands when the car enters the finish: one physics step in.
    car().getComponent<engine::Rigidbody>()->teleport(
        finish.transform().position() + glm::vec3{0, 0.5f, 0}, glm::quat{1, 0, 0, 0});
    glm::vec3 rigAtFinish{};
    // The camera is read before each frame, so when the loop ends rigAtFinish holds its place just
    // before the frame that set levelup. Reading it after that frame would be too late, as MainCam
    // gives way to SecCamera on the win. The limit of 20 ends the loop if the win never comes.
    for (int i = 0; i < 20 && !gm.levelup; ++i) {
        rigAtFinish = object("MainCam").transform().position();
        frames();
    }
    // With the frame that won, this makes the 20 frames that driveInto runs elsewhere.
    frames(19);
    EXPECT_EQ(saved().getInt("TotalScore"), 1400);
    EXPECT_TRUE(gm.levelup);
    EXPECT_FALSE(gm.decreasetime);
    EXPECT_EQ(score(), 50);
    EXPECT_FALSE(active("Levels[1]"));
    EXPECT_FLOAT_EQ(car().getComponent<engine::Rigidbody>()->drag(), 4.0f);
    EXPECT_TRUE(finish.getComponent<game::FinishLine>()->rotate);

    // The finish shot: SecCamera takes the view where the driving camera stood and circles
    // the car, 30 degrees a second round it at a steady distance, looking at it.
    EXPECT_FALSE(active("MainCam"));
    ASSERT_TRUE(active("SecCamera"));
    engine::GameObject& shot = object("SecCamera");
    // Both offsets are taken from where the car is at that moment, so any coasting after the
    // finish does not count as camera movement.
    const glm::vec3 first = shot.transform().position() - car().transform().position();
    // Circling about the vertical keeps the driving camera's height and its distance.
    const glm::vec3 rigOffset = rigAtFinish - car().transform().position();
    EXPECT_NEAR(first.y, rigOffset.y, 0.05f);
    EXPECT_NEAR(std::hypot(first.x, first.z), std::hypot(rigOffset.x, rigOffset.z), 0.05f);
    // Sixty frames are one second, which at 30 degrees a second gives the 30 degrees expected
    // below.
    frames(60);
    const glm::vec3 centre = car().transform().position();
    const glm::vec3 later = shot.transform().position() - centre;
    EXPECT_NEAR(std::hypot(first.x, first.z), std::hypot(later.x, later.z), 0.5f);
    // The angle is taken between the two offsets flattened onto the ground; they are normalized
    // first because acos needs a dot product between -1 and 1. At 30 degrees the dot is about
    // 0.866. The result has no sign, so either direction of circling passes.
    const float turned = glm::degrees(std::acos(glm::dot(
        glm::normalize(glm::vec2{first.x, first.z}), glm::normalize(glm::vec2{later.x, later.z}))));
    EXPECT_NEAR(turned, 30.0f, 2.0f);
    // A dot above 0.999 keeps the view within about 2.6 degrees of the car's centre.
    EXPECT_GT(
        glm::dot(shot.transform().forward(), glm::normalize(centre - shot.transform().position())),
        0.999f);
    EXPECT_FALSE(active("cameraNew"));

    // Driving out and in again pays nothing more, and the win is logged once.
    finish.setActive(true);
    object("Levels[1]").setActive(true);
    driveOut(car());
    driveInto(car(), finish.transform().position() + glm::vec3{0, 0.5f, 0});
    frames(180);
    EXPECT_EQ(saved().getInt("TotalScore"), 1400);
    EXPECT_EQ(score(), 50);
    // Event names count levels from one while the tests index them from zero, so level 1 logs as
    // Level_2.
    EXPECT_EQ(countOf(analytics().takeEvents(), "Level_Mode_Success_Level_2"), 1);
}

TEST_F(LevelZonesTest, AFinishCrossedByAVehicleWithGameSuccessCompletesTheLevelOnce) {
    GameManager& gm = runningLevel(3);
    // The component sits on the vehicle, not on the zone, and is given its manager by hand. The
    // car is not tagged CAR here, and a finish ignores such a car by itself, so the win has to
    // come through this component.
    auto& success = car().addComponent<game::GameSuccess>();
    success.gm = &gm;
    engine::GameObject& finish = zone(3, "Finish");
    // Three separate entries: if each paid 400, the coins would end at 2200 instead of 1400.
    for (int crossing = 0; crossing < 3; ++crossing) {
        driveInto(car(), finish.transform().position() + glm::vec3{0, 0.5f, 0});
        driveOut(car());
    }
    EXPECT_EQ(saved().getInt("TotalScore"), 1400) << "a second crossing must not pay again";
    EXPECT_EQ(score(), 50);
    frames(180);
    EXPECT_EQ(countOf(analytics().takeEvents(), "Level_Mode_Success_Level_4"), 1);
}

TEST_F(LevelZonesTest, TheFinishIgnoresACarWithoutItsPassengerAndEveryLostRun) {
    enum class Before { NoPassenger, TimedOut, LostWhileBoarding };
    for (const Before before : {Before::NoPassenger, Before::TimedOut, Before::LostWhileBoarding}) {
        SCOPED_TRACE(static_cast<int>(before));
        GameManager& gm = runningLevel(2);
        // The car gets its passenger tag in both lost runs, so there the lost run is the one thing
        // that keeps the finish from paying.
        if (before != Before::NoPassenger) car().setTag("CAR");
        if (before == Before::TimedOut) runOutOfTime(gm);
        if (before == Before::LostWhileBoarding) {
            // The car is held at the pick-up and the tank runs dry.
            gm.FuelBar->setFillAmount(0.0f);
            frames(2);
            ASSERT_TRUE(gm.failer);
        }
        driveInto(car(), zone(2, "Finish").transform().position() + glm::vec3{0, 0.5f, 0});
        EXPECT_EQ(saved().getInt("TotalScore"), 1000);
        EXPECT_FALSE(gm.levelup);
        EXPECT_EQ(score(), 0);
        EXPECT_TRUE(active("MainCam"));
        // Over three seconds, long enough for a delayed success popup or event to show itself.
        frames(200);
        EXPECT_FALSE(active("Success_PopUp"));
        EXPECT_EQ(countOf(analytics().takeEvents(), "Level_Mode_Success_Level_3"), 0);
    }
}

TEST_F(LevelZonesTest, TheRoadworksLoseTheLevelOnceAndNothingWinsItAfterwards) {
    GameManager& gm = runningLevel(1);
    // The count is static and can already hold failures from earlier runs, so the test compares
    // the difference and not a fixed number.
    const int failures = GameManager::failedCount();
    engine::GameObject& works = zone(1, "Roadworks");
    driveInto(car(), works.transform().position() + glm::vec3{0, 0.5f, 0});
    EXPECT_TRUE(gm.failer);
    EXPECT_FALSE(object("ControlCanvas").activeSelf()) << "the controls vanish at once";
    EXPECT_FALSE(active("Failed_PopUp")) << "the popup follows a second later";
    gm.timeleft = 0.01f;  // the clock would run out in that second
    frames(60);
    // Either popup will do, since what matters here is that the loss is announced, not which offer
    // comes with it.
    EXPECT_TRUE(active("Failed_PopUp") || active("SkipLevel_PopUp"));
    EXPECT_EQ(GameManager::failedCount(), failures + 1);

    // In again, and on to the finish with the passenger: nothing more happens.
    works.getComponent<engine::BoxCollider>()->setEnabled(true);
    driveOut(car());
    driveInto(car(), works.transform().position() + glm::vec3{0, 0.5f, 0});
    car().setTag("CAR");
    driveInto(car(), zone(1, "Finish").transform().position() + glm::vec3{0, 0.5f, 0});
    frames(200);
    EXPECT_EQ(GameManager::failedCount(), failures + 1);
    EXPECT_EQ(saved().getInt("TotalScore"), 1000);
    EXPECT_FALSE(gm.levelup);
    EXPECT_EQ(countOf(analytics().takeEvents(), "Level_Mode_Fail_Level_2"), 1);
}

TEST_F(LevelZonesTest, AScoreSpherePaysOnceAndOnlyWhileTheRunIsShortOfItsTarget) {
    for (const int before : {0, 50}) {
        SCOPED_TRACE(before);
        runningLevel(0);
        // Set after the run has started, so the sphere meets exactly this score. From 0 the first
        // pass reaches the target of 50 and the second adds nothing; from 50 neither pass pays.
        GameManager::inst->gameObject().getComponent<game::ScoreUpdate>()->scoregot = before;
        engine::GameObject& sphere = zone(0, "ScoreSphere");
        for (int pass = 0; pass < 2; ++pass) {
            driveInto(car(), sphere.transform().position());
            driveOut(car());
        }
        EXPECT_EQ(score(), 50) << "from 0 it pays 50 once; at the target it pays nothing";
        EXPECT_EQ(sphere.getComponent<engine::SphereCollider>()->enabled(), before != 0)
            << "a sphere that paid nothing stays armed";
    }
}

TEST_F(LevelZonesTest, ARingPaysABikeOnceWithTwoChimesAndTheFinishBikeOpensAtTheTarget) {
    GameManager& gm = runningLevel(4);
    auto& bike = world().activeScene()->createObject("TestBike");
    bike.setTag("Bike");
    bike.addComponent<engine::BoxCollider>().size = glm::vec3{1.0f};
    bike.addComponent<engine::Rigidbody>();
    const glm::vec3 ringAt{0, 2.0f, -300.0f};
    auto& ring = world().activeScene()->createObject("TestRing");
    ring.transform().setPosition(ringAt);
    ring.setLayer(content::layers::kZones);
    auto& volume = ring.addComponent<engine::BoxCollider>();
    volume.size = glm::vec3{4.0f};
    volume.setTrigger(true);
    auto& marker = ring.createChild("Star");
    auto& rings = ring.addComponent<game::Ringcollider>();
    frames();
    rings.starAct = &marker;
    // Throws away the sounds played so far, so that the chimes counted below come from the ring
    // alone.
    world().system<engine::AudioSystem>()->takeOneShots();
    // The second stop is 40 m further along z, well outside the 4 m cube, so each pass is a fresh
    // entry. Only the first may pay.
    for (int pass = 0; pass < 2; ++pass) {
        driveInto(bike, ringAt);
        driveInto(bike, ringAt + glm::vec3{0, 0, 40.0f});
    }
    EXPECT_EQ(score(), 20);
    EXPECT_FALSE(marker.activeSelf());
    int chimes = 0;
    for (const auto& shot : world().system<engine::AudioSystem>()->takeOneShots()) {
        if (shot.clip == "check") {
            ++chimes;
            EXPECT_FLOAT_EQ(shot.volume, 7.0f);
        }
    }
    EXPECT_EQ(chimes, 2);

    // The course's finish waits for the target: 49 points keep it shut and armed.
    auto& gate = world().activeScene()->createObject("TestFinishBike");
    gate.transform().setPosition({0, 1.0f, -250.0f});
    auto& gateVolume = gate.addComponent<engine::BoxCollider>();
    gateVolume.size = glm::vec3{6.0f};
    gateVolume.setTrigger(true);
    gate.addComponent<game::FinishBike>();
    frames();
    GameManager::inst->gameObject().getComponent<game::ScoreUpdate>()->scoregot = 49;
    driveInto(car(), gate.transform().position());
    EXPECT_FALSE(gm.levelup);
    EXPECT_TRUE(gateVolume.enabled());
    // The car has to leave before the score is raised: the gate is to be tried by a new entry,
    // with 50 points where 49 failed.
    driveOut(car());
    GameManager::inst->gameObject().getComponent<game::ScoreUpdate>()->scoregot = 50;
    driveInto(car(), gate.transform().position());
    EXPECT_TRUE(gm.levelup);
    EXPECT_EQ(saved().getInt("TotalScore"), 1400);
    EXPECT_FALSE(gateVolume.enabled());
}

// Every level has its finish, and its first leg a sphere in the car's lane or works beside it:
// the car driving straight on from its start goes through the sphere and clears the works by
// half a metre, and neither lies in a refuelling stop.
TEST_F(LevelZonesTest, EveryLevelsZonesLieWhereItsFirstLegMeetsThemFairly) {
    // No run is started, as this test only measures where the objects stand.
    enterLevel({{"OnBoardMs", 1}});
    int spheres = 0;
    int works = 0;
    for (int level = 0; level < GameManager::kLevels; ++level) {
        SCOPED_TRACE(level);
        engine::GameObject& finish = zone(level, "Finish");
        EXPECT_EQ(finish.tag(), "finishline");
        ASSERT_NE(finish.getComponent<game::FinishLine>(), nullptr);
        EXPECT_TRUE(finish.getComponent<engine::BoxCollider>()->isTrigger());
        const glm::vec3 start =
            object("PlayerPos[" + std::to_string(level) + "]").transform().position();
        engine::GameObject* sphere =
            object("Levels[" + std::to_string(level) + "]").findChild("ScoreSphere");
        engine::GameObject* pit =
            object("Levels[" + std::to_string(level) + "]").findChild("Roadworks");
        // Comparing the two null checks with != is an exclusive or: a level with both zones fails
        // as well as one with neither.
        ASSERT_TRUE((sphere != nullptr) != (pit != nullptr)) << "one of the two on each first leg";
        glm::vec3 at{0.0f};
        float halfLength = 0.0f;
        if (sphere) {
            ++spheres;
            at = sphere->transform().position();
            const float radius = sphere->getComponent<engine::SphereCollider>()->radius;
            halfLength = radius;
            EXPECT_LT(std::abs(at.x - start.x), radius * 0.5f) << "in the car's lane";
            EXPECT_GT(at.z, start.z);
        } else {
            ++works;
            at = pit->transform().position();
            const auto* volume = pit->getComponent<engine::BoxCollider>();
            ASSERT_NE(pit->getComponent<game::Failurecollider>(), nullptr);
            halfLength = volume->size.z * 0.5f;
            const float carSide = start.x + 0.9f;  // the chassis is 1.8 m wide
            // Measures from the car's right side to the near edge of the works. With the start at
            // x = 0 that side is at 0.9, so the works may begin at 1.4 or beyond.
            EXPECT_GE(at.x - volume->size.x * 0.5f - carSide, 0.5f);
            EXPECT_GT(at.z - halfLength, start.z + 5.0f);
        }
        for (int k = 0; k < 6; ++k) {
            const glm::vec3 stop =
                object("RefuelSpot[" + std::to_string(k) + "]").transform().position();
            // Two boxes overlap only if they are close on both axes, so a zone level with a stop
            // but far to its side passes. With a half length of 2, the limit along z is 9 m.
            const bool overlaps = std::abs(stop.x - at.x) < 7.0f + 1.0f &&
                                  std::abs(stop.z - at.z) < 7.0f + halfLength;
            EXPECT_FALSE(overlaps) << "refuelling stop " << k;
        }
    }
    // Both kinds must turn up, or one of the branches above would never have been checked.
    EXPECT_GT(spheres, 0);
    EXPECT_GT(works, 0);
}

TEST_F(LevelZonesTest, ATrafficCarSetsOffNoZone) {
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        GameManager& gm = runningLevel(level);
        engine::GameObject& traffic = object("Traffic[0]");
        ASSERT_EQ(traffic.tag(), "TrafficCar");
        traffic.getComponent<kits::TrafficCar>()->setEnabled(false);  // it stays where put
        // The second name follows the level, because a first leg has either a sphere or works:
        // level 0 has the sphere and level 1 the works.
        for (const char* name : {"Finish", level == 0 ? "ScoreSphere" : "Roadworks"}) {
            traffic.getComponent<engine::Rigidbody>()->teleport(
                zone(level, name).transform().position() + glm::vec3{0, 0.5f, 0},
                glm::quat{1, 0, 0, 0});
            frames(3);
        }
        // Waits over a second, since a failure shows its popup only after that long and a late
        // effect should be caught too.
        frames(70);
        EXPECT_FALSE(gm.failer);
        EXPECT_FALSE(gm.levelup);
        EXPECT_EQ(score(), 0);
        EXPECT_EQ(saved().getInt("TotalScore"), 1000);
    }
}

}  // namespace
