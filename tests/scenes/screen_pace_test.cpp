#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "scenes/main_menu_scene.h"
#include "tests/scenes/front_end_fixture.h"

namespace {

class ScreenPaceTest : public testing_support::FrontEndFixture {
  protected:
    ScreenPaceTest() { world().registerScene("MainMenu", scenes::buildMainMenuScene); }
    engine::Application& app() { return *world().system<engine::Application>(); }
};

TEST_F(ScreenPaceTest, CalmScreensAskForTheirPaceAndALevelGetsTheDefaultsBack) {
    struct Case {
        const char* scene;
        int framesPerSecond;
        float sceneRedrawStep;
    };
    // A slowly turning backdrop may lag by some pixels; a pulse alone needs fewer frames; any
    // other scene draws every frame in full, whatever came before it.
    const Case cases[] = {
        {"MainMenu", 15, 8.0f},        {"EmptyScene", 60, 0.0f},     {"inapppurchase", 20, 12.0f},
        {"crazylevelscene", 30, 0.0f}, {"inapppurchase", 20, 12.0f}, {"MainScene", 60, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        open(c.scene, {{"OnBoardMM", 1}, {"OnBoardIn", 1}, {"OnBoardCr", 1}});
        EXPECT_EQ(app().targetFrameRate(), c.framesPerSecond);
        EXPECT_EQ(app().sceneRedrawStep(), c.sceneRedrawStep);
    }
}

}  // namespace
