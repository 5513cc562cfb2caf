// What guides the driver and fills the streets in the level scene: the arrow above the car,
// the markers over the pick-up and the walkers on the pavements.
#include <cmath>

#include "engine/nav/nav_agent.h"
#include "game/guidance/directional_arrow.h"
#include "game/guidance/look_at_checks.h"
#include "game/guidance/pointer.h"
#include "game/level/level_facing.h"
#include "game/level/score_update.h"
#include "tests/scenes/level_scene_fixture.h"

namespace {

using game::GameManager;
using testing_support::LevelSceneFixture;

// Adds the angle measure by which these tests judge where an arrow or a figure faces.
class LevelGuidanceTest : public LevelSceneFixture {
  protected:
    // Gives the unsigned angle in degrees, 0 to 180, between an object's forward axis and the way
    // to a point. Both vectors lose their height first, so an arrow hanging above a car is judged
    // by its heading alone. The clamp keeps a dot product that rounds just past 1 from turning
    // acos into NaN.
    float groundAngle(const std::string& from, glm::vec3 to) {
        glm::vec3 f = object(from).transform().forward();
        glm::vec3 d = to - object(from).transform().position();
        f.y = 0;
        d.y = 0;
        return glm::degrees(
            std::acos(std::clamp(glm::dot(glm::normalize(f), glm::normalize(d)), -1.0f, 1.0f)));
    }
};

TEST_F(LevelGuidanceTest, TheCarsArrowPointsAtTheLevelsPickUpThenAtItsFinish) {
    // The garage's choice lives in a global, so it is set before the scene loads, and the arrow
    // looked up has the same index.
    for (const int car : {0, 4}) {
        SCOPED_TRACE(car);
        game::gameplay::count = car;
        GameManager& gm = enterLevel({{"OnBoardMs", 1}, {"Level", 1}});
        startRun(gm);
        frames();
        const std::string arrow = "DirArrow[" + std::to_string(car) + "]";
        engine::GameObject& level = *gm.Levels[1].get();
        const glm::vec3 pickup = level.child(0)->transform().position();
        EXPECT_LT(groundAngle(arrow, pickup), 1.0f);
        EXPECT_TRUE(object(arrow).getComponent<game::Directional_Arrow>()->pickupon);

        // The passenger is aboard and the finish shows, as the pick-up leaves them.
        object(arrow).getComponent<game::Directional_Arrow>()->pickupon = false;
        // The pick-up's position was copied earlier, so it still serves below to show that the
        // arrow has left its old target.
        engine::GameObject& finish = *level.findChild("Finish");
        finish.setActive(true);
        frames();
        EXPECT_LT(groundAngle(arrow, finish.transform().position()), 1.0f);
        EXPECT_GT(groundAngle(arrow, pickup), 5.0f);  // the second level turns the arrow well round
    }
    // The global outlives this test's scene, so the last car chosen is put back to the first.
    game::gameplay::count = 0;
}

TEST_F(LevelGuidanceTest, WalkersStrollThePavementsRoundTheirBlocks) {
    GameManager& gm = enterLevel({{"OnBoardMs", 1}});
    startRun(gm);
    std::vector<glm::vec3> before;
    for (int i = 0; i < 30; ++i) {
        before.push_back(object("Walker[" + std::to_string(i) + "]").transform().position());
    }
    // Eight seconds at sixty frames a second, long enough for a walker to get more than 5 m from
    // its start in a straight line.
    frames(60 * 8);
    int walked = 0;
    for (int i = 0; i < 30; ++i) {
        engine::GameObject& walker = object("Walker[" + std::to_string(i) + "]");
        const glm::vec3 at = walker.transform().position();
        if (glm::length(at - before[static_cast<size_t>(i)]) > 5.0f) ++walked;
        // On a pavement: within the 3 m strip inside a block's kerb, never out on a street.
        const float pitch = 60.0f;
        // Folds a coordinate into one 60 m block and accepts 7 to 53, with 5 cm of tolerance. For
        // example 127 folds to 7 and passes, while 115 folds to 55 and fails. fmod keeps the sign,
        // so a negative coordinate fails too.
        const auto inStrip = [&](float v) {
            const float u = std::fmod(v, pitch);
            return u >= 7.0f - 0.05f && u <= 53.0f + 0.05f;
        };
        EXPECT_TRUE(inStrip(at.x) && inStrip(at.z))
            << walker.name() << " at " << at.x << ", " << at.z;
        EXPECT_TRUE(walker.getComponent<engine::NavAgent>()->hasPath()) << walker.name();
    }
    // All thirty must have moved, and the next index must not exist, which fixes the crowd at
    // exactly thirty.
    EXPECT_EQ(walked, 30);
    EXPECT_FALSE(world().find("Walker[30]"));
}

TEST_F(LevelGuidanceTest, ThePickUpIsMarkedByABobbingSpinningPointer) {
    GameManager& gm = enterLevel({{"OnBoardMs", 1}, {"Level", 1}});
    startRun(gm);
    engine::GameObject& pickup = *gm.Levels[1].get()->child(0);
    EXPECT_EQ(pickup.tag(), "Parking");
    engine::GameObject& pointer = *pickup.findChild("Pointer");
    // Height and heading are copied before the frames run. The local height is used so that the
    // bob is measured against the pick-up and not the world.
    const float y0 = pointer.transform().localPosition().y;
    const glm::vec3 f0 = pointer.transform().forward();
    frames(20);
    EXPECT_NE(pointer.transform().localPosition().y, y0);
    // The distance between two unit vectors stands for the turn: 0.1 is a little under six
    // degrees.
    EXPECT_GT(glm::length(pointer.transform().forward() - f0), 0.1f);
}

TEST_F(LevelGuidanceTest, TheScoreCounterClimbsLargerThanItRests) {
    GameManager& gm = enterLevel({{"OnBoardMs", 1}});
    startRun(gm);
    auto& score = *gm.gameObject().getComponent<game::ScoreUpdate>();
    engine::Text& counter = *gm.ScoreObtainedtext.get();
    const float rest = counter.transform().localScale().x;
    EXPECT_FLOAT_EQ(rest, 1.0f);  // as laid out
    score.scoregot = 50;
    frames(30);
    // Thirty frames in, the count is still climbing and the text is enlarged to about 1.35. Its
    // number is compared with the component's own running value, because the exact figure depends
    // on how far the climb has come.
    EXPECT_NEAR(counter.transform().localScale().x, 10.0f / 7.41354f, 1e-4f);
    EXPECT_EQ(counter.text, std::to_string(score.displayscore));
    frames(150);
    EXPECT_EQ(counter.text, "50");
    EXPECT_FLOAT_EQ(counter.transform().localScale().x, rest);
}

TEST_F(LevelGuidanceTest, ThePlayersOwnArrowAndAFriendFaceWhatTheRunningLevelNames) {
    GameManager& gm = enterLevel({{"OnBoardMs", 1}, {"Level", 4}});
    ASSERT_EQ(gm.level, 4);
    engine::Scene& scene = *world().activeScene();
    // The test builds its own arrow, player and friend inside the loaded scene, then runs two
    // frames before looking at where they face.
    auto& arrow = scene.createObject("Arrow");
    arrow.transform().setPosition({0, 3, 0});
    auto& checks = arrow.addComponent<game::lookAtChecks>();
    scene.createObject("PlayerController").addComponent<game::PlayerController>().Arrow = &arrow;
    auto& friendObject = scene.createObject("Friend");
    auto& friendly = friendObject.addComponent<game::FriendLookAt>();
    friendly.gm = &gm.gameObject();
    // One target per level, in level order, so that the running level's number picks the entry.
    // The last check would catch a friend that faced level 0's target instead of level 4's.
    for (size_t i = 0; i < gm.Levels.size(); ++i) friendly.target.push_back(gm.Levels[i]->child(1));
    frames(2);
    // The level's first destination is its first child, the passenger's spot.
    ASSERT_EQ(checks.destination.get(), gm.Levels[4]->child(0));
    EXPECT_LT(groundAngle("Arrow", gm.Levels[4]->child(0)->transform().position()), 0.5f);
    EXPECT_LT(groundAngle("Friend", gm.Levels[4]->child(1)->transform().position()), 0.5f);
    EXPECT_GT(groundAngle("Friend", gm.Levels[0]->child(1)->transform().position()), 0.5f);
}

}  // namespace
