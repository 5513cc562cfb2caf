/*
 * Goes through the game's menus in a real window with SDL events as its only mouse and keyboard.
 * Each event is queued and followed by one step of 1/60 s in which the window handles it, and the
 * tests then look at the active scene, the focused button, the stored values or the analytics
 * events. Objects are looked up by name, so renaming one in a scene breaks these tests. The
 * constructor loads no scene; each test does that after checking that the window opened.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/storage/save_store.h"
#include "engine/ui/ui_system.h"
#include "kits/analytics/analytics.h"
#include "platform/sdl/window_app.h"
#include "scenes/game_scenes.h"
#include "tests/platform/window_fixture.h"

namespace {

// The front end in a real window, as a new player goes through it with the mouse and keys.
class WindowFrontEndTest : public testing_support::WindowFixture {
  protected:
    // The window comes last because openWindow expects the scenes to be registered. A window that
    // fails to open is not reported here, which is why each test starts by asserting isOpen.
    WindowFrontEndTest() {
        scenes::addGameSystems(engine, std::nullopt);
        scenes::registerGameScenes(engine.world());
        openWindow();
    }
    engine::GameObject* find(const std::string& name) {
        engine::GameObject* found = nullptr;
        engine.world().forEachObject(
            [&](engine::GameObject& o) {
                // The walk can't be stopped early, so this check keeps the first match when
                // several objects share a name.
                if (!found && o.name() == name) found = &o;
            },
            false);
        return found;
    }
    void click(const std::string& name) {
        engine::GameObject* object = find(name);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(object, nullptr) << name;
        // Worked out once before the press, so the release lands on the same point even if the
        // button moves. The object must have a rectangle on screen, as the result is dereferenced
        // unchecked.
        const glm::vec2 at = engine.ui().rectOf(*object)->center();
        // Press and release get a step each, so the window sees them in separate frames.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            mouse(type, at);
            steps(1);
        }
    }
    void key(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = scancode;
            event.key.keysym.mod = mod;
            SDL_PushEvent(&event);
            steps(1);
        }
    }
    std::string focused() {
        const engine::Button* button = engine.ui().focusedButton();
        return button ? button->gameObject().name() : "none";
    }
    std::vector<std::string> events() {
        return engine.world().system<kits::Analytics>()->takeEvents();
    }
};

TEST_F(WindowFrontEndTest, ANewPlayerClicksFromTheSplashThroughTheConsentToPlay) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().loadScene(engine.world().firstScene());
    // 295 steps, just short of five seconds, must still show the splash; ten more pass the mark at
    // 300.
    steps(60 * 5 - 5);
    EXPECT_EQ(engine.world().activeScene()->name(), "Splash");
    steps(10);
    ASSERT_EQ(engine.world().activeScene()->name(), "MainMenu");
    click("Accept_button");
    EXPECT_EQ(engine.store().getInt("PrivacyPolicy"), 1);
    steps(60 * 11);
    ASSERT_TRUE(find("maincanvas")->getComponent<engine::Canvas>()->enabled());
    click("OnBoardOk_button");
    EXPECT_EQ(engine.store().getInt("OnBoardMM"), 1);
    // Called only to empty the queue, so that the check below sees just what the click on Play
    // adds.
    events();
    click("Play");
    EXPECT_EQ(events(), std::vector<std::string>{"Game_Play"});
}

TEST_F(WindowFrontEndTest, TabAndEnterOpenTheRatingPromptAndTheArrowsPickAStar) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    // Stored before the menu loads, with the values the other test gets by clicking, so that the
    // consent and the first-time message are already answered.
    engine.store().setInt("PrivacyPolicy", 1);
    engine.store().setInt("OnBoardMM", 1);
    engine.world().loadScene("MainMenu");
    steps(60 * 11);
    // The day's reward calendar may open beside the menu: close it with the mouse.
    if (find("panellClose_button")) click("panellClose_button");
    // Tab goes round everything pressable, the rewards beside the menu too, and reaches Play.
    for (int i = 0; i < 20 && focused() != "Play"; ++i) key(SDL_SCANCODE_TAB);
    ASSERT_EQ(focused(), "Play");
    // One Tab forward and one back must return to Play, so the order is the same in both
    // directions.
    key(SDL_SCANCODE_TAB);
    EXPECT_NE(focused(), "Play");
    key(SDL_SCANCODE_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), "Play");
    // The arrows are checked from Play, a known start, because where they lead depends on the
    // button that has the focus.
    key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(focused(), "volume");
    key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(focused(), "RateUs_button");
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(find("RateUs_PopUp"));
    EXPECT_EQ(focused(), "Star[0]");
    // The prompt opens with the first star focused, so the arrow moves along the row from there
    // before Return picks.
    for (int i = 0; i < 4; ++i) key(SDL_SCANCODE_RIGHT);
    key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(find("Rate_button"));
    // A click with the mouse takes the highlight away.
    click("RateUsClose_button");
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(find("RateUs_PopUp"), nullptr);
}

}  // namespace
