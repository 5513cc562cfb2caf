// The guidance arrow, the props, the walkers and the score counter of the level scene, each on
// a small scene of its own.
#include <cmath>
#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/storage/save_store.h"
#include "engine/ui/text.h"
#include "game/frontend/gameplay.h"
#include "game/guidance/directional_arrow.h"
#include "game/guidance/move_to.h"
#include "game/guidance/pointer.h"
#include "game/guidance/rotate.h"
#include "game/guidance/stroller.h"
#include "game/level/game_manager.h"
#include "game/level/score_update.h"
#include "game/state/saved_state.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

// Degrees between an object's forward axis and the way to a point, on the ground plane.
float angleTo(const engine::GameObject& from, glm::vec3 to) {
    glm::vec3 f = from.transform().forward();
    glm::vec3 d = to - from.transform().position();
    f.y = 0;
    d.y = 0;
    const float c = glm::dot(glm::normalize(f), glm::normalize(d));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

class GuidanceTest : public testing::Test, public EngineFixture {
  protected:
    engine::Scene& scene() { return *world().activeScene(); }
    void emptyScene() {
        loadScene("Test", [](engine::Scene&) {});
    }
    engine::GameObject& at(const char* name, glm::vec3 position, const char* tag = nullptr) {
        auto& object = scene().createObject(name);
        object.transform().setPosition(position);
        if (tag) object.setTag(tag);
        return object;
    }
};

TEST_F(GuidanceTest, TheArrowWaitsForThePickUpThenPointsAtItThenAtTheFinish) {
    emptyScene();
    auto& arrow = at("Arrow", {0, 3, 0});
    auto& guide = arrow.addComponent<game::Directional_Arrow>();
    auto& finish = at("Finish", {-40, 0, 0}, "finishline");
    frames(2);
    // No pick-up spot yet: the arrow must not swing to the finish before the passenger.
    EXPECT_LT(angleTo(arrow, {0, 0, 10}), 0.5f);
    EXPECT_GT(angleTo(arrow, finish.transform().position()), 80.0f);

    auto& pickup = at("PickUp", {30, 0, 30}, "Parking");
    frames();
    EXPECT_LT(angleTo(arrow, pickup.transform().position()), 0.5f);
    pickup.transform().setPosition({30, 0, -30});  // it follows a spot that moves
    frames();
    EXPECT_LT(angleTo(arrow, pickup.transform().position()), 0.5f);

    // Aboard: the finish, though the pick-up spot is still there.
    guide.pickupon = false;
    frames();
    EXPECT_LT(angleTo(arrow, finish.transform().position()), 0.5f);

    // With nothing to point at it keeps its last direction.
    const glm::vec3 last = arrow.transform().forward();
    finish.setActive(false);
    frames(3);
    EXPECT_LT(glm::length(arrow.transform().forward() - last), 1e-4f);
}

TEST_F(GuidanceTest, ASpinningPropTurnsAboutItsWeightedAxesAtItsSpeed) {
    struct Case {
        int x, y, z;
        float speed, seconds;
        glm::vec3 forward;  // where +Z ends up
    };
    const Case cases[] = {
        {0, 1, 0, 15.0f, 6.0f, {1, 0, 0}},   // a quarter turn in 6 s at the default speed
        {0, 1, 0, 15.0f, 24.0f, {0, 0, 1}},  // once round in 24 s
        {0, 2, 0, 15.0f, 6.0f, {0, 0, -1}},  // the weight doubles it
        {1, 0, 0, 30.0f, 3.0f, {0, -1, 0}},  // about its own x: the nose goes down
        {0, 0, 1, 15.0f, 6.0f, {0, 0, 1}},   // about its own forward axis: the nose stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << c.y << c.z << " " << c.seconds << " s");
        emptyScene();
        auto& prop = at("Prop", {0, 0, 0});
        auto& spin = prop.addComponent<game::rotate>();
        spin.x = c.x;
        spin.y = c.y;
        spin.z = c.z;
        spin.rotatespeed = c.speed;
        frames(static_cast<int>(std::lround(c.seconds * 60)) + 1);  // the first frame starts it
        EXPECT_LT(glm::length(prop.transform().forward() - c.forward), 0.02f);
    }
}

TEST_F(GuidanceTest, AMarkerBobsBetweenItsTwoPositionsEveryHalfSecond) {
    emptyScene();
    auto& marker = at("Marker", {0, 0, 0});
    auto& bob = marker.addComponent<game::Pointer>();
    bob.initPosition = {0, 5, 0};
    bob.finalPosition = {0, 6, 0};
    marker.transform().setLocalPosition(bob.initPosition);
    frames();  // it starts, heading up
    EXPECT_EQ(bob.temp, bob.finalPosition);
    frames(31);
    const float risen = marker.transform().localPosition().y;
    EXPECT_GT(risen, 5.05f);  // it went up by a fraction each frame
    EXPECT_LT(risen, 6.0f);
    EXPECT_EQ(bob.temp, bob.initPosition);  // half a second on, it turns back down
    frames(30);
    EXPECT_LT(marker.transform().localPosition().y, risen);
    EXPECT_EQ(bob.temp, bob.finalPosition);
    frames(30);
    EXPECT_EQ(bob.temp, bob.initPosition);
}

class ScoreCounterTest : public GuidanceTest {
  protected:
    void SetUp() override {
        emptyScene();
        auto& controller = scene().createObject("GameManager");
        auto& label = scene().createObject("ScoreObtainedtext");
        text = &label.addComponent<engine::Text>();
        text->text = "0";
        // The controller's own start is not what is tested here.
        gm = &controller.addComponent<game::GameManager>();
        gm->setEnabled(false);
        gm->ScoreObtainedtext = text;
        score = &controller.addComponent<game::ScoreUpdate>();
    }
    float scale() const { return text->transform().localScale().x; }

    engine::Text* text = nullptr;
    game::GameManager* gm = nullptr;
    game::ScoreUpdate* score = nullptr;
};

TEST_F(ScoreCounterTest, FiftyPointsClimbInAboutTwoAndAHalfSecondsEnlargedThenRest) {
    frames();
    EXPECT_FLOAT_EQ(scale(), 7.41354f);  // at rest
    score->scoregot = 50;
    frames(75);  // 1.25 s
    EXPECT_NEAR(score->displayscore, 25, 2);
    EXPECT_EQ(text->text, std::to_string(score->displayscore));
    EXPECT_FLOAT_EQ(scale(), 10.0f);
    // At most one point a frame, however long a frame lasts.
    engine.frame(1.0);
    EXPECT_NEAR(score->displayscore, 26, 2);
    frames(90);
    EXPECT_EQ(score->displayscore, 50);
    EXPECT_EQ(text->text, "50");
    EXPECT_FLOAT_EQ(scale(), 7.41354f);
}

TEST_F(ScoreCounterTest, AFallingScoreCountsDownOneAFrame) {
    score->displayscore = 10;
    score->scoregot = 4;
    frames(1);
    EXPECT_EQ(score->displayscore, 9);
    frames(5);
    EXPECT_EQ(score->displayscore, 4);
    EXPECT_EQ(text->text, "4");
    frames();
    EXPECT_FLOAT_EQ(scale(), 7.41354f);
}

class WalkingTest : public GuidanceTest {
  protected:
    // Open ground 40 × 40 m with a wall across the middle that leaves a gap at one end.
    void ground() {
        emptyScene();
        auto& surface = scene().createObject("Ground").addComponent<engine::NavSurface>();
        surface.reset({-20, -20}, 1.0f, 40, 40);
        surface.block({-20, -1}, {14, 1});
    }
    engine::GameObject& walker(glm::vec3 from) {
        auto& person = at("Walker[0]", from);
        auto& agent = person.addComponent<engine::NavAgent>();
        agent.speed = 1.5f;
        agent.stoppingDistance = 0.4f;
        return person;
    }
};

TEST_F(WalkingTest, AWalkerGoesRoundTheWallToEachGoalFacingTheWayItWalks) {
    ground();
    auto& person = walker({-10, 0, -10});
    auto& stroll = person.addComponent<game::Stroller>();
    stroll.goals = {{-10, 0, 10}, {-10, 0, -10}};
    auto& agent = *person.getComponent<engine::NavAgent>();
    frames();
    ASSERT_TRUE(agent.hasPath());
    float nearest = 1e9f;
    int faced = 0, moving = 0;
    for (int frame = 0; frame < 60 * 60 && stroll.next == 0; ++frame) {
        const glm::vec3 before = person.transform().position();
        frames();
        const glm::vec3 step = person.transform().position() - before;
        // The wall is crossed only through its gap.
        if (std::abs(person.transform().position().z) < 1.0f) {
            EXPECT_GT(person.transform().position().x, 14.0f);
        }
        if (glm::length(step) > 1e-3f) {
            ++moving;
            if (angleTo(person, person.transform().position() + step) < 10.0f) ++faced;
        }
        nearest = std::min(nearest, glm::length(person.transform().position() - stroll.goals[0]));
    }
    EXPECT_LE(nearest, 0.45f);   // it got there
    EXPECT_EQ(stroll.next, 1u);  // and set off for the next goal
    EXPECT_GT(moving, 1500);     // round the wall: well over the 20 m straight line
    EXPECT_GE(faced, moving * 9 / 10);
}

TEST_F(WalkingTest, APassengerWalksToTheGoalOfItsModeAndStopsWalkingThere) {
    struct Case {
        int storyMode, storyLevel, car;
        size_t goal;  // index into the goals below
    };
    // Story level 2 walks to its own goal whichever car the garage chose.
    const Case cases[] = {{1, 2, 5, 2}, {1, 2, 0, 2}, {0, 2, 1, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "story " << c.storyMode << " level " << c.storyLevel << " car " << c.car);
        ground();
        auto saved = game::SavedState::of(world());
        saved.setInt("StoryMode", c.storyMode);
        saved.setInt("storylevel", c.storyLevel);
        game::gameplay::count = c.car;
        auto& person = walker({-10, 0, -12});
        auto& animator = person.addComponent<engine::Animator>();
        animator.setBool("walk", true);
        auto& move = person.addComponent<game::MoveTo>();
        std::vector<glm::vec3> spots;
        for (int k = 0; k < 6; ++k) {
            spots.push_back({-15.0f + 3.0f * static_cast<float>(k), 0, -6});
            auto& goal = at("Goal", spots.back());
            move.goal.push_back(&goal);
            move.goal1.push_back(&goal);
        }
        frames();
        const auto& agent = *person.getComponent<engine::NavAgent>();
        EXPECT_LT(glm::length(agent.destination() - spots[c.goal]), 1e-3f);
        EXPECT_TRUE(animator.getBool("walk"));
        frames(60 * 12);
        EXPECT_LE(glm::length(person.transform().position() - spots[c.goal]), 0.45f);
        EXPECT_FALSE(animator.getBool("walk"));
    }
    game::gameplay::count = 0;
}

}  // namespace
