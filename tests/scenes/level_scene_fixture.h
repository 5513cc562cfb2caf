#pragma once

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "game/ads/mediation_manager.h"
#include "game/frontend/gameplay.h"
#include "game/level/game_manager.h"
#include "game/state/saved_state.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/analytics/analytics.h"
#include "scenes/game_scenes.h"
#include "scenes/main_scene.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/find_object.h"

namespace testing_support {

using game::GameManager;

// The real level scene, with ad networks that answer at once and the scenes it leaves for.
class LevelSceneFixture : public testing::Test, public EngineFixture {
  protected:
    LevelSceneFixture() {
        scenes::addGameSystems(engine, std::nullopt);
        world().system<kits::ads::AdSettings>()->latency = 0.0;
        for (const char* other : {"crazylevelscene", "MainMenu", "inapppurchase"}) {
            world().registerScene(other, [](engine::Scene&) {});
        }
        game::gameplay::count = 0;
    }

    game::SavedState saved() { return game::SavedState::of(world()); }
    kits::Analytics& analytics() { return *world().system<kits::Analytics>(); }
    kits::ads::MobileAdsSdk& sdk() { return *world().system<kits::ads::MobileAdsSdk>(); }
    engine::GameObject& object(const std::string& name) {
        engine::GameObject* found = findObjectNamed(world(), name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    bool active(const std::string& name) { return object(name).activeInHierarchy(); }
    std::string text(const std::string& name) {
        return object(name).getComponent<engine::Text>()->text;
    }

    /// Loads the level scene with these saved keys and runs its first frame.
    GameManager& enterLevel(std::initializer_list<std::pair<const char*, int>> keys) {
        closeAd();  // the game stands still behind one
        for (const auto& [key, value] : keys) saved().setInt(key, value);
        loadScene("MainScene", scenes::buildMainScene);
        frames();
        EXPECT_NE(GameManager::inst, nullptr);
        return *GameManager::inst;
    }
    /// The viewer closes the full-screen ad on screen, if any, and the game goes on.
    void closeAd() {
        if (sdk().showing()) {
            sdk().close();
            frames();
        }
    }
    /// Failures count for the whole run of the app; a win starts the count again.
    void clearFailures(GameManager& gm) {
        gm.success();
        ASSERT_EQ(GameManager::failedCount(), 0);
    }
    /// Runs the clock out on a running level.
    void runOutOfTime(GameManager& gm) {
        gm.timeleft = 0.02f;
        frames(3);
        ASSERT_TRUE(gm.failer);
    }
    /// Waits for the level-info popup's OK, presses it, closes the interstitial it brings and
    /// runs the first running frame.
    void startRun(GameManager& gm) {
        frames(60);
        gm.startok();
        if (sdk().showing()) {
            closeAd();
        } else {
            frames();
        }
    }
};

}  // namespace testing_support
