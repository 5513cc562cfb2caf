// The driver's held pedals on the game's level scene: they reach the car only while the level
// hands it its driving controls.
#include <gtest/gtest.h>

#include "app/driver/driver.h"
#include "app/driver/object_lookup.h"
#include "scenes/game_scenes.h"

namespace {

class DriverOnTheLevelTest : public testing::Test {
  protected:
    DriverOnTheLevelTest() : driver(engine) {
        scenes::addGameSystems(engine, std::nullopt);
        scenes::registerGameScenes(engine.world());
    }
    void ok(const std::string& line) {
        const auto reply = driver.execute(line);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->line(), "ok") << line;
    }
    glm::vec3 car() {
        return curbside::lookupObject(engine.world(), "Player[0]")->transform().position();
    }

    engine::Engine engine;
    curbside::Driver driver;
};

TEST_F(DriverOnTheLevelTest, AHeldPedalMovesNothingUntilTheRunStarts) {
    // A fresh save meets the first-run help, then the level-info popup; a returning player
    // (the help seen) meets the popup at once.
    for (const bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun ? "first run" : "help seen");
        if (!firstRun) ok("setkey OnBoardMs 1");
        ok("load MainScene");
        ok("frames 30");
        ok(firstRun ? "expect active tutorialPanel true" : "expect active LvlInfo_PopUp true");
        const glm::vec3 parked = car();
        ok("drive 1 0");
        ok("wait 4");
        EXPECT_LT(glm::length(car() - parked), 0.05f);

        if (firstRun) {
            for (int page = 0; page < 3; ++page) ok("press tutorialOk");
            ok("expect active LvlInfo_PopUp true");
            ok("wait 4");
            EXPECT_LT(glm::length(car() - parked), 0.05f) << "behind the level-info popup";
        }

        ok("until 3 clickable LvlInfoOk_button true");
        ok("press startok");
        ok("until 3 ads showing kind \"interstitial\"");
        ok("ads close");
        ok("wait 4");
        EXPECT_GT(glm::length(car() - parked), 10.0f) << "the same pedal drives once the run is on";
    }
}

}  // namespace

// The guidance and score probes read null where their components are absent (the sandbox) and
// the components' values in the level scene.
TEST_F(DriverOnTheLevelTest, GuidanceAndScoreProbesReadNullWithoutTheirComponents) {
    ok("load Sandbox");
    for (const char* probe :
         {"Directional_Arrow.pickupon", "ScoreUpdate.scoregot", "ScoreUpdate.displayscore"}) {
        ok(std::string("expect probe ") + probe + " null");
    }
    ok("setkey OnBoardMs 1");
    ok("load MainScene");
    ok("frames 2");
    ok("expect probe Directional_Arrow.pickupon true");
    ok("expect probe Directional_Arrow.pickupon DirArrow[0] true");
    ok("expect probe ScoreUpdate.scoregot 0");
    ok("expect probe ScoreUpdate.displayscore 0");
    ok("setprobe ScoreUpdate.scoregot 3");
    ok("setprobe Directional_Arrow.pickupon DirArrow[0] 0");
    ok("frames 12");
    ok("expect probe Directional_Arrow.pickupon DirArrow[0] false");
    ok("expect probe ScoreUpdate.scoregot 3");
    ok("expect probe ScoreUpdate.displayscore 3");
}
