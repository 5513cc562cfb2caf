#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/app/engine.h"
#include "engine/ui/button.h"
#include "game/frontend/gameplay.h"
#include "game/state/saved_state.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/analytics/analytics.h"
#include "scenes/game_scenes.h"
#include "tests/support/find_object.h"

namespace testing_support {

// The game's own scenes with ad networks that answer at once; "Loading" and the main menu are
// empty stand-ins here, so that a load of them can be seen without building them.
class FrontEndFixture : public testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit FrontEndFixture(engine::RuntimePlatform platform = engine::RuntimePlatform::Linux)
        : engine(options(platform)) {
        scenes::addGameSystems(engine, std::nullopt);
        world().system<kits::ads::AdSettings>()->latency = 0.0;
        scenes::registerGameScenes(world());
        for (const char* stand_in : {"Loading", "MainMenu"}) {
            world().registerScene(stand_in, [](engine::Scene&) {});
        }
        game::gameplay::count = 0;
    }

    engine::World& world() { return engine.world(); }
    game::SavedState saved() { return game::SavedState::of(world()); }
    kits::Analytics& analytics() { return *world().system<kits::Analytics>(); }
    kits::ads::MobileAdsSdk& sdk() { return *world().system<kits::ads::MobileAdsSdk>(); }
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.frame(kFrame);
    }

    /// Saves `keys`, loads scene `name` and runs its first frame.
    void open(const std::string& name, std::initializer_list<std::pair<const char*, int>> keys) {
        for (const auto& [key, value] : keys) saved().setInt(key, value);
        world().loadScene(name);
        world().endFrame();
        frames();
    }
    std::string sceneName() { return world().activeScene() ? world().activeScene()->name() : ""; }

    engine::GameObject& object(const std::string& name) {
        engine::GameObject* found = findObjectNamed(world(), name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    bool active(const std::string& name) { return object(name).activeInHierarchy(); }
    bool enabled(const std::string& canvasName) {
        return object(canvasName).getComponent<engine::Canvas>()->enabled();
    }
    std::string text(const std::string& name) {
        return object(name).getComponent<engine::Text>()->text;
    }
    /// Presses the button as a player would; fails the test when the press cannot reach it.
    void click(const std::string& name) {
        auto* button = object(name).getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(engine.ui().click(*button), std::nullopt) << name;
    }
    /// The viewer closes the full-screen ad on screen, if any.
    void closeAd() {
        if (sdk().showing()) {
            sdk().close();
            frames();
        }
    }

    engine::Engine engine;

  private:
    static engine::EngineOptions options(engine::RuntimePlatform platform) {
        engine::EngineOptions options;
        options.clockStart = engine::LocalTime{};
        options.platform = platform;
        return options;
    }
};

}  // namespace testing_support
