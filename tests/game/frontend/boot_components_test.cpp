#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/frontend/loadin_bar_main_menu.h"
#include "game/frontend/loadingscene.h"
#include "game/frontend/paneloff.h"
#include "tests/support/engine_fixture.h"

namespace {

class BootComponentsTest : public testing::Test, public testing_support::EngineFixture {};

// The loading canvas's bar over its whole run, for several seeds: it starts empty once shown,
// moves only while its spurts run, never passes full, and hands over to the menu after 6.6 to
// 10.7 seconds with 0.86 to 1.0 of its length filled.
TEST_F(BootComponentsTest, TheMenusLoadingBarFillsInThreeSpurtsAndRevealsTheMenu) {
    for (std::uint64_t seed : {1u, 2u, 3u, 17u, 99u}) {
        world().random().seed(seed);
        engine::Image* bar = nullptr;
        engine::Canvas* menu = nullptr;
        engine::GameObject* loading = nullptr;
        game::loadinBarMainMenu* component = nullptr;
        loadScene("Menu", [&](engine::Scene& scene) {
            auto& menuObject = scene.createObject("maincanvas");
            menu = &menuObject.addComponent<engine::Canvas>();
            menu->setEnabled(false);
            menuObject.setActive(false);
            loading = &scene.createObject("LoadingCanvas");
            loading->addComponent<engine::Canvas>();
            bar = &loading->createChild("Bar").addComponent<engine::Image>();
            bar->setFillAmount(0.5f);  // whatever the scene drew: the run starts from empty
            component = &loading->addComponent<game::loadinBarMainMenu>();
            component->loadingBar = bar;
            component->mainMenu = menu;
            loading->setActive(false);
        });
        world().time().setTimeScale(0.0f);  // as a popup may have left it
        frames(30);
        EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f) << "nothing runs before the consent";
        loading->setActive(true);
        EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);

        int spurts = 0;
        bool moving = false;
        int frame = 0;
        float last = 0.0f;
        while (!menu->enabled() && frame < 60 * 12) {
            frames(1);
            ++frame;
            const float now = bar->fillAmount();
            if (component->loadprogess && !moving) ++spurts;
            // A still step leaves the bar where it was; the frame a spurt ends still moves it
            // (the bar moves after the sequences of its frame).
            if (!component->loadprogess && !moving) {
                EXPECT_FLOAT_EQ(now, last) << seed;
            }
            EXPECT_LE(now, 1.0f);
            EXPECT_GE(now, last);
            moving = component->loadprogess;
            last = now;
        }
        const double seconds = frame / 60.0;
        EXPECT_EQ(spurts, 3) << seed;
        EXPECT_GE(seconds, 6.6 - 1e-9) << seed;
        EXPECT_LE(seconds, 10.7 + 1.0 / 60.0) << seed;
        EXPECT_GE(bar->fillAmount(), 0.86f - 0.01f) << seed;
        EXPECT_TRUE(menu->gameObject().activeSelf());
        EXPECT_FALSE(loading->getComponent<engine::Canvas>()->enabled());
    }
}

// Hidden by something else two seconds after it showed, and shown again: the panel hides
// itself 4.5 seconds after the second showing, not after the first one's wait.
TEST_F(BootComponentsTest, APanelHidesItselfFourAndAHalfSecondsAfterEachShowing) {
    engine::GameObject* panel = nullptr;
    loadScene("Toast", [&](engine::Scene& scene) {
        panel = &scene.createObject("Toast");
        panel->addComponent<game::paneloff>();
    });
    frames(120);  // 2 s
    EXPECT_TRUE(panel->activeSelf());
    panel->setActive(false);
    panel->setActive(true);
    frames(60 * 4);  // 6 s after the first showing, 4 s after the second
    EXPECT_TRUE(panel->activeSelf());
    frames(29);
    EXPECT_TRUE(panel->activeSelf());
    frames(1);
    EXPECT_FALSE(panel->activeSelf());
}

// The bar of "Loading" follows a real background load of nine build steps: 0.1 … 0.8 as
// they are, anything past 0.8 as full.
TEST_F(BootComponentsTest, TheLoadingBarShowsTheProgressUpToPointEightAndFullPastIt) {
    world().registerScene("Big", [](engine::Scene& scene) {
        for (int i = 0; i < 8; ++i)
            scene.addBuildStep([](engine::Scene& s) { s.createObject("Part"); });
    });
    engine::Image* bar = nullptr;
    engine::GameObject* panel = nullptr;
    loadScene("Loading", [&](engine::Scene& scene) {
        panel = &scene.createObject("LoadingPanel");
        auto& filler = panel->createChild("loadingBarFiller");
        bar = &filler.addComponent<engine::Image>();
        bar->setFillAmount(0.0f);
        auto& loader = scene.createObject("loadingscene").addComponent<game::loadingscene>();
        loader.loadobj = panel;
        loader.loadingBarFiller = &filler;
        loader.levelName = "Big";
    });
    std::vector<float> shown;
    while (world().activeScene()->name() == "Loading" && shown.size() < 20) {
        frames(1);
        if (world().activeScene()->name() == "Loading") shown.push_back(bar->fillAmount());
    }
    ASSERT_EQ(shown.size(), 10u);  // the frame that starts the load shows an empty bar
    EXPECT_FLOAT_EQ(shown[0], 0.0f);
    for (size_t i = 1; i <= 8; ++i) EXPECT_NEAR(shown[i], 0.1f * static_cast<float>(i), 1e-5) << i;
    EXPECT_FLOAT_EQ(shown[9], 1.0f);  // 0.9 of the build
    EXPECT_EQ(world().activeScene()->name(), "Big");
}

}  // namespace
