#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "game/level/level_table.h"
#include "scenes/content/physics_layers.h"
#include "tests/scenes/level_scene_fixture.h"

namespace {

using game::GameManager;
using game::RunState;

class FuelAndDamageTest : public testing_support::LevelSceneFixture {
  protected:
    engine::Image& bar(const std::string& name) {
        return *object(name).getComponent<engine::Image>();
    }
    float fuel() { return bar("FuelBar").fillAmount(); }
    float condition() { return bar("DemageBar").fillAmount(); }
    engine::Animator& blinking() { return *object("GasImage").getComponent<engine::Animator>(); }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }
    void pressAddFuel() { object("AddFuelBtn").getComponent<engine::Button>()->click(); }
    // A running level of the middle of the table, with the garage's first car.
    GameManager& runningLevel(int level = 3) {
        GameManager& gm = enterLevel({{"Level", level}, {"OnBoardMs", 1}, {"storylevel", 0}});
        startRun(gm);
        EXPECT_EQ(gm.runState(), RunState::Running);
        return gm;
    }
    engine::GameObject& car() { return object("Player[0]"); }
};

// The first level's clock is longer than a full tank lasts: a player who never refuels runs
// dry with time still on the clock, and the level is lost once, by fuel.
TEST_F(FuelAndDamageTest, TheFirstLevelRunsDryBeforeItsClockDoes) {
    GameManager& gm = runningLevel(0);
    ASSERT_FLOAT_EQ(gm.timeleft + 1.0f / 60.0f, game::kLevelTable[0].timeLimit);
    ASSERT_FLOAT_EQ(fuel(), 1.0f - 0.004f / 60.0f);
    const int failuresBefore = GameManager::failedCount();
    // Long frames (as the window cuts a stall) get there in fewer steps, at the same rates.
    constexpr double kLongFrame = 5.0 / 60.0;
    for (int i = 0; i < 4000 && !gm.failer; ++i) engine.frame(kLongFrame);
    ASSERT_TRUE(gm.failer);
    EXPECT_LT(fuel(), 0.001f);
    EXPECT_NEAR(gm.timeleft, 300.0f - 250.0f, 0.5f);
    EXPECT_EQ(gm.runState(), RunState::Failed);
    EXPECT_EQ(GameManager::failedCount(), failuresBefore + 1);
    for (int i = 0; i < 60 * 12; ++i) engine.frame(kLongFrame);  // past the clock's end
    EXPECT_EQ(GameManager::failedCount(), failuresBefore + 1);
}

struct DrainCase {
    const char* name;
    int storyMode;
    int level;
    int storylevel;
    float rate;  // of a full tank per second
};
void PrintTo(const DrainCase& c, std::ostream* out) {
    *out << c.name;
}

class FuelDrainTest : public FuelAndDamageTest, public testing::WithParamInterface<DrainCase> {};

// What the bar loses for each second the clock loses.
TEST_P(FuelDrainTest, BurnsAtTheRateOfTheLevelAndTheStory) {
    const DrainCase c = GetParam();
    GameManager& gm = enterLevel({{"StoryMode", c.storyMode},
                                  {"Level", c.level},
                                  {"storylevel", c.storylevel},
                                  {"OnBoardMs", 1}});
    if (!gm.decreasetime) startRun(gm);
    ASSERT_TRUE(gm.decreasetime);
    const float fuelBefore = fuel();
    const float clockBefore = gm.timeleft;
    frames(120);
    const float burnt = fuelBefore - fuel();
    ASSERT_GT(clockBefore - gm.timeleft, 1.9f);
    EXPECT_NEAR(burnt / (clockBefore - gm.timeleft), c.rate, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    ByLevelAndStory, FuelDrainTest,
    testing::Values(DrainCase{"FirstLevelAfterStory", 0, 0, 3, 0.004f},
                    DrainCase{"SecondLevelAfterStory", 0, 1, 2, 0.004f},
                    DrainCase{"FourthLevelNoStoryYet", 0, 3, 0, 0.004f},
                    DrainCase{"FourthLevelAfterStory", 0, 3, 1, 0.007f},
                    DrainCase{"ThirdLevelAfterStory", 0, 2, 4, 0.007f},
                    DrainCase{"LastLevelAfterStory", 0, 9, 2, 0.007f},
                    DrainCase{"StoryModeWithALateLevelSaved", 1, 5, 4, 0.004f}),
    [](const testing::TestParamInfo<DrainCase>& c) { return std::string(c.param.name); });

TEST_F(FuelAndDamageTest, TheLowFuelWarningComesBelowHalfAndGoesWithARefill) {
    runningLevel();
    EXPECT_FALSE(active("fuelWarnning"));
    EXPECT_FALSE(blinking().enabled());
    bar("FuelBar").setFillAmount(0.502f);
    seconds(0.4);  // 0.5004 left
    EXPECT_FALSE(active("fuelWarnning"));
    seconds(0.2);
    EXPECT_TRUE(active("fuelWarnning"));
    EXPECT_TRUE(blinking().enabled());
    // A blink left half-faded and tinted: the refill gives the icon back its own look.
    object("GasImage").getComponent<engine::Image>()->color = {1.0f, 0.3f, 0.3f, 0.4f};

    object("AddFuelBtn").setActive(true);
    pressAddFuel();
    EXPECT_FLOAT_EQ(fuel(), 1.0f);
    frames();
    EXPECT_FALSE(active("fuelWarnning"));
    EXPECT_FALSE(blinking().enabled());
    EXPECT_EQ(object("GasImage").getComponent<engine::Image>()->color, glm::vec4{1.0f});
}

// Refuelling saturates at a full tank; the message shows half a second after a press, for
// two and a half seconds.
TEST_F(FuelAndDamageTest, PressingRefuelTwiceKeepsAFullTankAndSaysSo) {
    runningLevel();
    bar("FuelBar").setFillAmount(0.3f);
    object("AddFuelBtn").setActive(true);
    pressAddFuel();
    pressAddFuel();
    EXPECT_FLOAT_EQ(fuel(), 1.0f);
    seconds(0.45);
    EXPECT_FALSE(active("fuelPopup"));
    seconds(0.1);
    EXPECT_TRUE(active("fuelPopup"));
    seconds(2.4);
    EXPECT_TRUE(active("fuelPopup"));
    seconds(0.1);
    EXPECT_FALSE(active("fuelPopup"));
}

TEST_F(FuelAndDamageTest, FourHitsLeaveAFifthOfTheCarAndTheFifthLosesTheLevelOnce) {
    GameManager& gm = runningLevel();
    const int failuresBefore = GameManager::failedCount();
    for (int hit = 0; hit < 4; ++hit) gm.DemageBarFn();
    EXPECT_NEAR(condition(), 0.2f, 1e-5f);
    frames();
    EXPECT_FALSE(gm.failer);
    gm.DemageBarFn();
    EXPECT_TRUE(gm.failer);
    EXPECT_EQ(gm.runState(), RunState::Failed);
    EXPECT_EQ(GameManager::failedCount(), failuresBefore + 1);
    gm.DemageBarFn();  // a hit after the loss changes nothing but the bar
    EXPECT_EQ(GameManager::failedCount(), failuresBefore + 1);
    EXPECT_FLOAT_EQ(condition(), 0.0f);
}

// Counts the bodies that run into its object.
struct Touches : engine::Component {
    int count = 0;
    void onCollisionEnter(engine::GameObject& other) override {
        if (other.name().starts_with("Player")) ++count;
    }
};

// A body that drives into the player's car as traffic does: kinematic, on the traffic layer.
TEST_F(FuelAndDamageTest, ATrafficCarWearsTheCarDownOnItsFirstHitOnly) {
    runningLevel();
    seconds(1.0);  // settled on its springs
    // Held in place, so that each ram finds it where the last one left it.
    car().getComponent<engine::Rigidbody>()->setConstraints(engine::constraints::kFreezeAll);
    auto& rammer = world().activeScene()->createObject("Rammer");
    rammer.setActive(false);  // a body takes its kind when it comes into the world
    rammer.setTag("TrafficCar");
    rammer.setLayer(content::layers::kTraffic);
    rammer.addComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.0f};
    rammer.addComponent<engine::Rigidbody>().isKinematic = true;
    auto& touches = rammer.addComponent<Touches>();
    rammer.transform().setPosition(car().transform().position() + glm::vec3{0, 0.8f, 12.0f});
    rammer.setActive(true);
    // Up to the car's nose until it touches, then back off.
    const auto ram = [&] {
        const int before = touches.count;
        const glm::vec3 at = car().transform().position() + glm::vec3{0, 0.8f, 0};
        for (float gap = 10.0f; gap > 0.0f && touches.count == before; gap -= 0.1f) {
            rammer.transform().setPosition(at + glm::vec3{0, 0, gap});
            frames();
        }
        rammer.transform().setPosition(at + glm::vec3{0, 0, 12.0f});
        frames(10);
        ASSERT_EQ(touches.count, before + 1) << "the body reached the car";
    };
    ram();
    EXPECT_NEAR(condition(), 0.8f, 1e-5f);
    EXPECT_EQ(rammer.tag(), "Untagged");
    ram();
    EXPECT_NEAR(condition(), 0.8f, 1e-5f) << "the same car counts once";
    rammer.setTag("TrafficCar");  // as another traffic car would be
    ram();
    EXPECT_NEAR(condition(), 0.6f, 1e-5f);
}

TEST_F(FuelAndDamageTest, NothingBurnsBehindAFullScreenAdOrWhilePaused) {
    GameManager& gm = enterLevel({{"Level", 3}, {"OnBoardMs", 1}});
    frames(60);
    gm.startok();
    ASSERT_TRUE(sdk().showing()) << "the start brings an interstitial";
    const float atStart = fuel();
    frames(120);
    EXPECT_FLOAT_EQ(fuel(), atStart);
    closeAd();
    seconds(1.0);
    EXPECT_LT(fuel(), atStart);

    gm.PauseMenu();
    const float atPause = fuel();
    const float clockAtPause = gm.timeleft;
    frames(120);
    EXPECT_FLOAT_EQ(fuel(), atPause);
    EXPECT_FLOAT_EQ(gm.timeleft, clockAtPause);
    gm.Resume();
    frames(60);
    EXPECT_LT(fuel(), atPause);
}

TEST_F(FuelAndDamageTest, DrivingIntoARefuellingStopOffersFuelUntilTheCarLeaves) {
    GameManager& gm = runningLevel();
    engine::GameObject& spot = object("RefuelSpot[0]");
    ASSERT_EQ(spot.tag(), "ShowAddFuelBtn");
    EXPECT_FALSE(active("AddFuelBtn"));
    const glm::vec3 start = car().transform().position();
    auto* body = car().getComponent<engine::Rigidbody>();
    body->teleport(spot.transform().position() + glm::vec3{3.5f, 0.5f, 0}, glm::quat{1, 0, 0, 0});
    frames(3);
    EXPECT_TRUE(active("AddFuelBtn"));
    bar("FuelBar").setFillAmount(0.25f);
    pressAddFuel();
    EXPECT_FLOAT_EQ(fuel(), 1.0f);
    frames(3);
    EXPECT_TRUE(active("AddFuelBtn")) << "it may be pressed again while the car stays";
    body->teleport(start, glm::quat{1, 0, 0, 0});
    frames(3);
    EXPECT_FALSE(active("AddFuelBtn"));
    EXPECT_FALSE(gm.failer);
}

TEST_F(FuelAndDamageTest, TheFareAndTheDriverSpeakInTurn) {
    GameManager& gm = runningLevel();
    gm.dailogFn();
    seconds(1.95);
    EXPECT_FALSE(active("pasgTalk"));
    seconds(0.1);
    EXPECT_TRUE(active("pasgTalk"));
    EXPECT_FALSE(active("DriverTalk"));
    seconds(2.0);
    EXPECT_TRUE(active("DriverTalk"));
    seconds(3.0);
    EXPECT_FALSE(active("pasgTalk"));
    EXPECT_FALSE(active("DriverTalk"));
}

// The talk brings a stopped game back to speed, but not out from behind the failure popup.
TEST_F(FuelAndDamageTest, TheTalkLeavesALostLevelSlowed) {
    GameManager& gm = runningLevel();
    gm.dailogFn();
    gm.showfailure();
    const float slowed = world().time().timeScale();
    ASSERT_LT(slowed, 1.0f);
    for (int i = 0; i < 60 * 12 && !active("pasgTalk"); ++i) frames();
    ASSERT_TRUE(active("pasgTalk"));
    EXPECT_FLOAT_EQ(world().time().timeScale(), slowed);
}

}  // namespace
