#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/render_components.h"
#include "engine/storage/save_store.h"
#include "engine/ui/ui_system.h"
#include "game/level/game_manager.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/vehicle/car.h"
#include "platform/sdl/window_app.h"
#include "scenes/game_scenes.h"
#include "tests/platform/window_fixture.h"

namespace {

// The level scene in a real window, pressed with the mouse as a player does.
class WindowLevelTest : public testing_support::WindowFixture {
  protected:
    WindowLevelTest() {
        scenes::addGameSystems(engine, std::nullopt);
        scenes::registerGameScenes(engine.world());
        openWindow();
    }
    // Presses and releases the mouse over the centre of the active object called `name`.
    void click(const std::string& name) {
        engine::GameObject* object = nullptr;
        engine.world().forEachObject(
            [&](engine::GameObject& o) {
                if (!object && o.name() == name) object = &o;
            },
            false);
        ASSERT_NE(object, nullptr) << name;
        const glm::vec2 at = engine.ui().rectOf(*object)->center();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            mouse(type, at);
            steps(1);
        }
    }
    kits::ads::MobileAdsSdk& sdk() { return *engine.world().system<kits::ads::MobileAdsSdk>(); }
    void key(Uint32 type, SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
};

TEST_F(WindowLevelTest, TheOkBringsAnInterstitialThatTheCloseControlTakesAway) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().system<engine::SaveStore>()->setInt("Level", 5);
    engine.world().system<engine::SaveStore>()->setInt("OnBoardMs", 1);
    engine.world().loadScene("MainScene");
    steps(70);
    click("LvlInfoOk_button");
    ASSERT_TRUE(sdk().showing().has_value());
    EXPECT_EQ(sdk().showing()->kind, "interstitial");
    game::GameManager& gm = *game::GameManager::inst;
    const float before = gm.timeleft;
    steps(30);
    EXPECT_FLOAT_EQ(gm.timeleft, before) << "the game stands still behind the ad";

    click("Close");
    EXPECT_FALSE(sdk().showing().has_value());
    steps(30);
    EXPECT_LT(gm.timeleft, before);
    click("Pause_button");
    EXPECT_TRUE(gm.Pause_PopUp->activeSelf());
}

TEST_F(WindowLevelTest, TheKeysDriveTheCarOnlyOnceTheRunStarts) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().system<engine::SaveStore>()->setInt("Level", 5);
    engine.world().system<engine::SaveStore>()->setInt("OnBoardMs", 1);
    engine.world().loadScene("MainScene");
    steps(70);
    engine::GameObject& car = *game::GameManager::inst->Player[0];
    const glm::vec3 parked = car.transform().position();
    key(SDL_KEYDOWN, SDL_SCANCODE_W);
    steps(120);
    EXPECT_LT(glm::length(car.transform().position() - parked), 0.05f)
        << "behind the level-info popup";

    click("LvlInfoOk_button");
    click("Close");  // the interstitial the OK brings
    steps(120);
    EXPECT_GT(glm::length(car.transform().position() - parked), 5.0f) << "W, held all along";
    key(SDL_KEYUP, SDL_SCANCODE_W);
    steps(1);
    EXPECT_FLOAT_EQ(car.getComponent<kits::Car>()->input.throttle, 0.0f);
}

// A screen where nothing moves keeps the picture it has instead of drawing it again, and draws
// as soon as anything on it changes: behind the ad, paused, and back in the run.
TEST_F(WindowLevelTest, AStillScreenIsNotDrawnAgainUntilSomethingOnItChanges) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().system<engine::SaveStore>()->setInt("Level", 5);
    engine.world().system<engine::SaveStore>()->setInt("OnBoardMs", 1);
    engine.world().loadScene("MainScene");
    steps(70);
    EXPECT_TRUE(window->lastFrameDrew()) << "the traffic drives behind the briefing";
    click("LvlInfoOk_button");
    ASSERT_TRUE(sdk().showing().has_value());
    const auto drawnOf = [&](int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            window->step();
            drawn += window->lastFrameDrew() ? 1 : 0;
        }
        return drawn;
    };
    // Behind the ad only its countdown changes, once a second.
    EXPECT_LE(drawnOf(120), 4);
    sdk().close();
    steps(5);
    game::GameManager& gm = *game::GameManager::inst;
    gm.PauseMenu();
    steps(60);  // the pause panel slides in
    EXPECT_EQ(drawnOf(60), 0);
    gm.Resume();
    EXPECT_GE(drawnOf(10), 9) << "the run goes on";
}

// The chase camera sees a part of the city: the blocks behind it and beyond the draw distance
// are not drawn, while the street ahead is.
TEST_F(WindowLevelTest, TheCameraDrawsOnlyTheCityItSees) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().loadScene("Sandbox");
    steps(10);
    ASSERT_TRUE(window->lastFrameDrew());
    const auto [instances, staticDrawn] = window->lastInstances();
    EXPECT_GT(staticDrawn, 20u);
    EXPECT_LT(staticDrawn * 2, instances);
}

// The minimap's picture of the city covers the ground the map can show round where the car can
// go, at the texels a picture of everything built would have: a wider map needs more of it, and
// a map with no such ground set gets everything.
TEST_F(WindowLevelTest, TheMinimapsPictureCoversOnlyWhatTheMapCanShow) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().loadScene("Sandbox");
    steps(3);
    engine::GameObject* map = engine.world().find("Minimap");
    ASSERT_NE(map, nullptr);
    auto& camera = *map->getComponent<engine::Camera>();
    const glm::ivec2 cropped = window->mapPictureSize();
    EXPECT_GT(cropped.x, 512);
    EXPECT_LT(cropped.x, 1200) << "about half the whole city's 2048, water and country";
    EXPECT_LT(cropped.y, 1200);

    camera.viewport.z *= 2.0f;
    steps(1);
    const glm::ivec2 wider = window->mapPictureSize();
    EXPECT_GT(wider.x, cropped.x);
    EXPECT_GT(wider.y, cropped.y) << "a view that turns with the car reaches as far either way";

    camera.reachableArea = {1.0f, 1.0f, -1.0f, -1.0f};
    steps(1);
    EXPECT_EQ(window->mapPictureSize(), glm::ivec2(2048));
}

}  // namespace
