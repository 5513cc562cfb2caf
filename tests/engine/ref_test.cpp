/*
 * Checks that a Ref or Handle leads to its object or component while that lives, and to null once
 * it is gone. Destruction is deferred: after destroy the target can still be reached, and
 * finishing the frame releases it together with its components and children, which is why the
 * tests step a frame before they expect null. Components destroyed alone, scene changes and button
 * bindings are held to the same rule.
 */
#include "engine/scene/ref.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "tests/support/engine_fixture.h"

namespace {

class Counter : public engine::Component {
  public:
    int presses = 0;
    void press() { ++presses; }
};

class RefTest : public testing::Test, public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        loadScene("Refs", [](engine::Scene& scene) { scene.createObject("Root"); });
    }
    engine::GameObject& make(const char* name) { return world().activeScene()->createObject(name); }
};

TEST_F(RefTest, ResolvesToTheLiveTargetUntilTheEndOfTheFrameThatDestroysIt) {
    engine::GameObject& object = make("Target");
    auto& counter = object.addComponent<Counter>();
    engine::GameObject& child = object.createChild("Child");
    engine::Ref<engine::GameObject> toObject(object);
    engine::Ref<Counter> toCounter(counter);
    // A reference to a component converts to one of its base type, and the converted one must
    // expire with the component too.
    engine::Ref<engine::Component> asBase = toCounter;
    engine::Ref<engine::GameObject> toChild(child);

    EXPECT_EQ(toObject.get(), &object);
    EXPECT_EQ(toCounter.get(), &counter);
    EXPECT_EQ(asBase.get(), &counter);
    object.destroy();
    EXPECT_EQ(toObject.get(), &object) << "destruction waits for the end of the frame";
    frames(1);
    // Looks the raw handles up directly, so the lookup itself is tested and not just the null test
    // of Ref.
    for (const engine::Handle handle : {toObject.handle(), toCounter.handle(), toChild.handle()}) {
        EXPECT_EQ(engine::Referable::resolve(handle), nullptr);
    }
    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toCounter);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(toChild) << "the subtree goes with its root";
}

TEST_F(RefTest, AReusedSlotNeverResolvesForAnOldHandle) {
    std::vector<engine::Ref<engine::GameObject>> gone;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject& object = make("Short-lived");
        gone.emplace_back(object);
        object.destroy();
        // Finishing the frame frees the object, so its slot is open again before the next round
        // makes another.
        frames(1);
    }
    // New objects take the freed slots; none of the old handles may find them.
    std::vector<engine::Ref<engine::GameObject>> fresh;
    for (int i = 0; i < 50; ++i) fresh.emplace_back(make("Fresh"));
    for (const auto& ref : gone) EXPECT_FALSE(ref);
    for (const auto& ref : fresh) EXPECT_TRUE(ref);
    EXPECT_FALSE(engine::Ref<engine::GameObject>{} == gone[0]) << "gone is not the same as unset";
    EXPECT_TRUE(gone[0] == nullptr);
}

TEST_F(RefTest, ADestroyedComponentAloneGoesNullWhileItsObjectLives) {
    engine::GameObject& object = make("Holder");
    auto& counter = object.addComponent<Counter>();
    engine::Ref<Counter> toCounter(counter);
    counter.destroy();
    frames(1);
    EXPECT_FALSE(toCounter);
    EXPECT_TRUE(engine::Ref<engine::GameObject>(object));
}

TEST_F(RefTest, ScenesGoingReleaseEveryHandleTheyHeld) {
    // Counted with Refs loaded and compared once Refs has been built anew, so the numbers agree
    // only if Other's 20 objects and their components gave up their handles.
    const size_t before = engine::Referable::liveCount();
    world().registerScene("Other", [](engine::Scene& scene) {
        for (int i = 0; i < 20; ++i) scene.createObject("Thing").addComponent<Counter>();
    });
    world().loadScene("Other");
    frames(1);
    world().loadScene("Refs");
    frames(1);
    EXPECT_EQ(engine::Referable::liveCount(), before);
}

TEST_F(RefTest, AButtonWhoseTargetIsGoneDoesNothing) {
    engine::GameObject& target = make("Target");
    auto& counter = target.addComponent<Counter>();
    auto& button = make("Button").addComponent<engine::Button>();
    button.bind(counter, ENGINE_OP(Counter, press));
    button.bindSetActive(target, false);
    ASSERT_EQ(button.bindings().size(), 2u);
    EXPECT_EQ(button.bindings()[0].operation, "press") << "the name comes from the member";
    button.click();
    EXPECT_EQ(counter.presses, 1);
    EXPECT_FALSE(target.activeSelf());

    target.destroy();
    frames(1);
    // Taken just before the click, so that linesAfter returns what the click logs: one line for
    // each of the two bindings.
    const std::uint64_t logged = engine::log().lastSequence();
    button.click();  // must neither crash nor reach freed memory (AddressSanitizer would say)
    const auto lines = engine::log().linesAfter(logged);
    ASSERT_EQ(lines.size(), 2u) << "each dead binding says so once";
    // The message must still name the operation, so a binding has to keep that name apart from its
    // target.
    EXPECT_NE(lines[0].message.find("press"), std::string::npos);
    EXPECT_NE(lines[1].message.find("SetActive"), std::string::npos);
}

}  // namespace
