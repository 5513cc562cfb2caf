/*
 * Checks how the engine's world swaps scenes: a requested load waits for the end of the frame, and
 * a background load is spread over several frames with its progress reported. Small components
 * record what they see on each update, and the tests step the world with frames() and compare the
 * records with the expected order. Scenes are registered by name with a builder function that
 * fills them when they are loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

// Asks for a scene on its first update if it has a target, and notes which scene was active during
// each update. The seen vector belongs to the test and must outlive the component.
struct Loader : engine::Component {
    std::string target;
    std::vector<std::string>* seen = nullptr;
    void update() override {
        // The exchange empties target as it passes the name on, so the request is made once and
        // not on every frame.
        if (!target.empty()) world().loadScene(std::exchange(target, {}));
        if (seen) seen->push_back(gameObject().name() + "@" + world().activeScene()->name());
    }
};

// Counts updates and sequence steps separately, so a test can tell whether either stopped across a
// scene change.
struct Counter : engine::Component {
    int frames = 0;
    int sequenceSteps = 0;
    void update() override { ++frames; }
    engine::TimedSequence tick() {
        for (;;) {
            // Waiting comes before counting, so starting the sequence adds no step by itself. The
            // loop has no end of its own.
            co_await engine::nextFrame();
            ++sequenceSteps;
        }
    }
};

class SceneLoadingTest : public testing::Test, public EngineFixture {
  protected:
    void SetUp() override {
        world().registerScene("MainMenu", [](engine::Scene& scene) { scene.createObject("Menu"); });
        world().registerScene("MainScene",
                              [](engine::Scene& scene) { scene.createObject("City"); });
    }
};

TEST_F(SceneLoadingTest, LoadAskedForDuringAFrameTakesEffectAfterIt) {
    std::vector<std::string> seen;
    loadScene("Start", [&](engine::Scene& scene) {
        auto& first = scene.createObject("First").addComponent<Loader>();
        first.target = "mainmenu";  // letter case does not matter
        first.seen = &seen;
        scene.createObject("Second").addComponent<Loader>().seen = &seen;
    });
    frames(1);
    // The second component still ran in the old scene after the request.
    EXPECT_THAT(seen, testing::ElementsAre("First@Start", "Second@Start"));
    EXPECT_EQ(world().activeScene()->name(), "MainMenu");
    EXPECT_NE(world().find("Menu"), nullptr);
    EXPECT_EQ(world().find("First"), nullptr);
}

TEST_F(SceneLoadingTest, LastRequestOfAFrameWinsAndUnknownNamesAreIgnored) {
    loadScene("Start", [](engine::Scene&) {});
    const auto before = engine::log().lastSequence();
    // True means the request was accepted, not that the scene has changed. The unknown name in
    // between must neither cancel this request nor block the next one.
    EXPECT_TRUE(world().loadScene("MAINMENU"));
    EXPECT_FALSE(world().loadScene("NoSuchScene"));
    EXPECT_TRUE(world().loadScene("MainScene"));
    frames(1);
    EXPECT_EQ(world().activeScene()->name(), "MainScene");
    bool logged = false;
    for (const auto& line : engine::log().linesAfter(before)) {
        logged = logged || line.message.find("NoSuchScene") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(SceneLoadingTest, SurvivingObjectsKeepTheirComponentsAndSequences) {
    Counter* counter = nullptr;
    loadScene("Start", [&](engine::Scene& scene) {
        auto& keeper = scene.createObject("Keeper");
        counter = &keeper.addComponent<Counter>();
        scene.world().dontDestroyOnLoad(keeper);
        scene.createObject("Local");
    });
    counter->startSequence(counter->tick());
    frames(2);
    world().loadScene("MainMenu");
    frames(3);
    EXPECT_EQ(world().activeScene()->name(), "MainMenu");
    EXPECT_EQ(world().find("Local"), nullptr);
    ASSERT_EQ(world().find("Keeper"), &counter->gameObject());
    // Two frames before the load and three after it make 5, so neither the updates nor the
    // sequence missed a frame or started over.
    EXPECT_EQ(counter->frames, 5);
    EXPECT_EQ(counter->sequenceSteps, 5);
}

TEST_F(SceneLoadingTest, BackgroundLoadReportsProgressThenReplacesTheScene) {
    loadScene("Loading", [](engine::Scene& scene) { scene.createObject("Bar"); });
    auto load = world().loadSceneAsync("mainscene");
    ASSERT_NE(load, nullptr);
    std::vector<float> progress{load->progress};
    std::vector<std::string> scenes;
    // The limit of 10 entries ends the loop if the load never finishes, so the test fails instead
    // of hanging.
    while (world().activeScene()->name() == "Loading" && progress.size() < 10) {
        frames(1);
        progress.push_back(load->progress);
        scenes.push_back(world().activeScene()->name());
    }
    // The first 0 is read before any frame. The frames then give 0.9, 1.0 and 1.0, and the scene
    // changes only on the third, one frame after progress reached 1.
    EXPECT_THAT(progress, testing::ElementsAre(0.0f, 0.9f, 1.0f, 1.0f));
    EXPECT_THAT(scenes, testing::ElementsAre("Loading", "Loading", "MainScene"));
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(world().loadSceneAsync("Nowhere"), nullptr);
}

// A large scene queues its building in steps: the background load runs one a frame and its
// progress counts them, while a direct load of the same scene builds it all at once.
TEST_F(SceneLoadingTest, BackgroundLoadRunsOneBuildStepAFrameAndCountsThemInItsProgress) {
    std::vector<std::string> built;
    world().registerScene("Large", [&built](engine::Scene& scene) {
        built.push_back("builder");
        scene.createObject("First");
        for (const char* part : {"city", "cars"}) {
            scene.addBuildStep([&built, part](engine::Scene& s) {
                built.push_back(part);
                s.createObject(part);
            });
        }
        scene.addBuildStep([&built](engine::Scene& s) {
            built.push_back("interface");
            // This step is queued while another runs, so the total grows from 4 to 5. Progress
            // still rises, from 3/4 to 4/5 of the 0.9 share.
            s.addBuildStep([&built](engine::Scene& t) {
                built.push_back("popups");
                t.createObject("popups");
            });
        });
    });
    loadScene("Loading", [](engine::Scene& scene) { scene.createObject("Bar"); });
    auto load = world().loadSceneAsync("Large");
    ASSERT_NE(load, nullptr);
    std::vector<float> progress;
    std::vector<size_t> stepsBuilt;
    while (world().activeScene()->name() == "Loading" && progress.size() < 12) {
        frames(1);
        progress.push_back(load->progress);
        stepsBuilt.push_back(built.size());
    }
    // Builder 1/4, city 2/4, cars 3/4, interface 4/5 (it queued one more), popups 5/5; done.
    EXPECT_THAT(progress, testing::ElementsAre(0.9f * 1 / 4, 0.9f * 2 / 4, 0.9f * 3 / 4,
                                               0.9f * 4 / 5, 0.9f, 1.0f, 1.0f));
    // The count stays at 5 for the last two frames: building is over and only the switch of scenes
    // is left.
    EXPECT_THAT(stepsBuilt, testing::ElementsAre(1, 2, 3, 4, 5, 5, 5));
    EXPECT_EQ(world().activeScene()->name(), "Large");
    EXPECT_NE(world().find("popups"), nullptr);

    built.clear();
    world().loadScene("Large");
    // A direct load must run the whole queue within one frame, including the step that another
    // step added.
    frames(1);
    EXPECT_THAT(built, testing::ElementsAre("builder", "city", "cars", "interface", "popups"));
    EXPECT_NE(world().find("popups"), nullptr);
}

}  // namespace
