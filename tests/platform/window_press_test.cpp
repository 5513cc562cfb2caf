#include <glm/gtc/quaternion.hpp>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/primitive.h"
#include "engine/render/render_components.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/window_app.h"
#include "tests/app/demo_scenes.h"
#include "tests/platform/window_fixture.h"

namespace {

// A real window on the demo scenes.
class WindowTest : public testing_support::WindowFixture {
  protected:
    WindowTest() {
        demo::registerDemoScenes(engine.world());
        openWindow();
    }
};

TEST_F(WindowTest, SyntheticMouseClickPressesTheButtonUnderIt) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().loadScene("PopupDemo");
    steps(70);  // the popup's OK unlocks after a second
    engine::GameObject* ok = engine.world().find("OK");
    ASSERT_NE(ok, nullptr);
    auto* button = ok->getComponent<engine::Button>();
    ASSERT_EQ(engine.ui().whyNotClickable(*button), std::nullopt);
    const glm::vec2 centre = engine.ui().rectOf(*ok)->center();
    engine::GameObject* popup = engine.world().find("Popup");

    // A press on the dimmed backdrop next to the button does nothing.
    mouse(SDL_MOUSEBUTTONDOWN, centre + glm::vec2{300, 0});
    mouse(SDL_MOUSEBUTTONUP, centre + glm::vec2{300, 0});
    steps(2);
    EXPECT_TRUE(popup->activeSelf());

    const auto mark = engine::log().lastSequence();
    mouse(SDL_MOUSEBUTTONDOWN, centre);
    steps(1);
    EXPECT_TRUE(popup->activeSelf()) << "a press lands on release";
    mouse(SDL_MOUSEBUTTONUP, centre);
    steps(1);
    EXPECT_FALSE(popup->activeSelf());
    bool closed = false;
    for (const auto& line : engine::log().linesAfter(mark))
        closed = closed || line.message == "popup closed";
    EXPECT_TRUE(closed);
}

// The renderer draws each object where its transform puts it: an animator's parameters (a
// door's "DoorOpen", a walker's "walk") pose nothing of themselves; the component that owns a
// pose turns the hinge or swings the limbs, and that is all the picture shows.
TEST_F(WindowTest, TheRendererDrawsTransformsAsTheyStandWhateverAnAnimatorSays) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().registerScene("HingeDemo", [](engine::Scene& scene) {
        auto& view = scene.createObject("View");
        view.setTag("MainCamera");
        view.addComponent<engine::Camera>();
        view.transform().setPosition({0, 1, -5});
        auto& hinge = scene.createObject("Hinge");
        hinge.addComponent<engine::Animator>();
        engine::addPrimitive(hinge, "Door", engine::MeshShape::Box, {0, 0.5f, -0.5f},
                             {0.1f, 1.0f, 1.0f}, glm::vec4{1});
    });
    engine.world().loadScene("HingeDemo");
    steps(2);
    platform::SceneRenderer renderer;  // on the window's GL context
    ASSERT_TRUE(renderer.ok()) << renderer.error();
    const glm::ivec2 pixels{64, 64};
    const std::uint64_t shut = renderer.prepare(engine.world(), pixels);
    engine::GameObject& hinge = *engine.world().find("Hinge");
    auto* animator = hinge.getComponent<engine::Animator>();
    for (const char* pose : {"DoorOpen", "walk", "run"}) {
        animator->setBool(pose, true);
        EXPECT_EQ(renderer.prepare(engine.world(), pixels), shut) << pose;
        animator->setBool(pose, false);
    }
    hinge.transform().setLocalRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3{0, 1, 0}));
    EXPECT_NE(renderer.prepare(engine.world(), pixels), shut) << "a turned hinge draws turned";
}

TEST_F(WindowTest, DrawsTheInterfaceOverTheSceneAndKeepsItsAspect) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().loadScene("PopupDemo");
    steps(3);
    EXPECT_EQ(window->windowSize(), glm::ivec2(1280, 720));
    EXPECT_EQ(engine.ui().screenSize(), glm::ivec2(1280, 720));
    EXPECT_FLOAT_EQ(engine.ui().scaleFactor(), 1.0f);
    EXPECT_FALSE(engine.ui().drawList().empty());
    EXPECT_GE(window->lastDrawMilliseconds(), 0.0);
}

// A press that starts on one button and is let go over another presses neither: not the level
// it started on, and not the store link it ended on.
TEST_F(WindowTest, ReleasingOverAnotherButtonPressesNeither) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().loadScene("PopupDemo");
    steps(70);
    const auto centreOf = [&](const char* name) {
        return engine.ui().rectOf(*engine.world().find(name))->center();
    };
    mouse(SDL_MOUSEBUTTONDOWN, centreOf("OK"));
    mouse(SDL_MOUSEBUTTONUP, centreOf("OK"));
    steps(2);
    engine::Application& application = engine.application();
    application.takeOpenedUrls();

    mouse(SDL_MOUSEBUTTONDOWN, centreOf("Level[0]"));
    mouse(SDL_MOUSEBUTTONUP, centreOf("StoreButton"));
    steps(2);
    EXPECT_TRUE(application.takeOpenedUrls().empty());
    EXPECT_EQ(engine.world().activeScene()->name(), "PopupDemo") << "the level was not picked";

    mouse(SDL_MOUSEBUTTONDOWN, centreOf("StoreButton"));
    mouse(SDL_MOUSEBUTTONUP, centreOf("StoreButton"));
    steps(2);
    EXPECT_EQ(application.takeOpenedUrls(), std::vector<std::string>{"market://details?id=demo"});
}

}  // namespace
