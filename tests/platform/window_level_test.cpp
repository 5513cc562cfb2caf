#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/storage/save_store.h"
#include "engine/ui/ui_system.h"
#include "game/level/game_manager.h"
#include "kits/ads/ad_networks.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/analytics/analytics.h"
#include "platform/sdl/window_app.h"
#include "scenes/game_scenes.h"

namespace {

// The level scene in a real window, pressed with the mouse as a player does.
class WindowLevelTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    WindowLevelTest() {
        engine::World& world = engine.world();
        world.addSystem<kits::Analytics>(world, std::nullopt);
        kits::ads::addAdNetworks(engine);
        scenes::registerGameScenes(world);
        platform::WindowOptions options;
        options.fixedTimeStep = true;
        window = std::make_unique<platform::WindowApp>(engine, options);
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) window->step();
    }
    void click(const std::string& path) {
        engine::GameObject* object = nullptr;
        engine.world().forEachObject(
            [&](engine::GameObject& o) {
                if (!object && o.name() == path) object = &o;
            },
            false);
        ASSERT_NE(object, nullptr) << path;
        const glm::vec2 at = engine.ui().rectOf(*object)->center();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = static_cast<Sint32>(at.x);
            event.button.y = static_cast<Sint32>(at.y);
            SDL_PushEvent(&event);
            steps(1);
        }
    }
    kits::ads::MobileAdsSdk& sdk() { return *engine.world().system<kits::ads::MobileAdsSdk>(); }

    engine::Engine engine;
    std::unique_ptr<platform::WindowApp> window;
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

}  // namespace
