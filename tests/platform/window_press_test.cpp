#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

    // Remembers the log position before the press, so that a "popup closed" line written earlier
    // cannot satisfy the check below.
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

// The offscreen driver, like an X server with no window manager, answers a fullscreen request
// without changing the window: SDL then reports the screen's size for a window that kept its own.
class IgnoredFullscreenTest : public testing_support::WindowFixture {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowFixture::SetUpTestSuite();
    }
    IgnoredFullscreenTest() {
        demo::registerDemoScenes(engine.world());
        openWindow({640, 360});
    }
};

TEST_F(IgnoredFullscreenTest, TheInterfaceIsLaidOutAndSavedAtTheWindowsRealSize) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().loadScene("PopupDemo");
    steps(2);
    const glm::ivec2 real{640, 360};
    ASSERT_EQ(engine.ui().screenSize(), real);
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() /
        ("curbside-fullscreen-" + std::to_string(::getpid()) + ".png");
    for (const char* request : {"fullscreen", "back to a window"}) {
        key(SDL_SCANCODE_F11);
        steps(3);
        EXPECT_EQ(window->windowSize(), real) << request;
        EXPECT_EQ(window->drawableSize(), real) << request;
        EXPECT_EQ(engine.ui().screenSize(), real) << request;
        // The picture saved is the one on screen, not the size SDL was asked for.
        window->requestScreenshot(shot);
        steps(1);
        ASSERT_TRUE(window->screenshotWritten()) << request;
        std::ifstream png(shot, std::ios::binary);
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        const auto bigEndian = [&](int at) {
            return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) |
                                    (header[at + 2] << 8) | header[at + 3]);
        };
        EXPECT_EQ(glm::ivec2(bigEndian(16), bigEndian(20)), real) << request;
    }
    std::filesystem::remove(shot);
}

// A press that starts on one button and is let go over another presses neither: not the level
// it started on, and not the store link it ended on.
TEST_F(WindowTest, ReleasingOverAnotherButtonPressesNeither) {
    ASSERT_TRUE(window->isOpen()) << window->error();
    engine.world().loadScene("PopupDemo");
    steps(70);
    // Looks the object up at each call and dereferences it unchecked, so the name must exist in
    // the loaded scene.
    const auto centreOf = [&](const char* name) {
        return engine.ui().rectOf(*engine.world().find(name))->center();
    };
    // Dismisses the popup first, before the other buttons are tried.
    mouse(SDL_MOUSEBUTTONDOWN, centreOf("OK"));
    mouse(SDL_MOUSEBUTTONUP, centreOf("OK"));
    steps(2);
    engine::Application& application = engine.application();
    // Drops the URLs collected so far, so that the next check sees only what the split press
    // opened.
    application.takeOpenedUrls();

    mouse(SDL_MOUSEBUTTONDOWN, centreOf("Level[0]"));
    mouse(SDL_MOUSEBUTTONUP, centreOf("StoreButton"));
    steps(2);
    EXPECT_TRUE(application.takeOpenedUrls().empty());
    EXPECT_EQ(engine.world().activeScene()->name(), "PopupDemo") << "the level was not picked";

    // The same button pressed and released in place does open its link, which shows that the empty
    // list above came from the split press and not from a dead button.
    mouse(SDL_MOUSEBUTTONDOWN, centreOf("StoreButton"));
    mouse(SDL_MOUSEBUTTONUP, centreOf("StoreButton"));
    steps(2);
    EXPECT_EQ(application.takeOpenedUrls(), std::vector<std::string>{"market://details?id=demo"});
}

}  // namespace
