/*
 * Checks the order in which the engine calls a component's callbacks, and what lookups and world
 * systems give as objects come and go. Most tests build a small scene in a loadScene callback, run
 * it with frames(n), and compare the entries that Recorder components wrote into one shared
 * journal. Taking the journal also empties it, so each check sees only what happened since the
 * last take, and a test drops setup entries by taking them unread. Two later tests count steps or
 * destructor messages instead, the last of them on a bare World without the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::EngineFixture;
using testing_support::Journal;

// Turns each callback into a "name:callback" entry. As all recorders of a test write to the same
// journal, the entries also show how the callbacks of different objects interleave.
class Recorder : public engine::Component {
  public:
    Recorder(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

    // Runs inside every update, after the entry is written, for as long as it is set. Tests that
    // want an action once set it, run one frame and clear it again.
    std::function<void()> onUpdate;

  protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    void note(const char* event) { m_journal.add(m_name + ":" + event); }
    Journal& m_journal;
    std::string m_name;
};

// The journal is a base ahead of the engine so that it outlives the scene's last onDestroy.
struct JournalHolder {
    Journal journal;
};

class LifecycleTest : public testing::Test, protected JournalHolder, public EngineFixture {};

TEST_F(LifecycleTest, LoadWakesEveryActiveObjectThenStartsBeforeTheFirstUpdate) {
    loadScene("Order", [&](engine::Scene& scene) {
        auto& a = scene.createObject("A");
        a.addComponent<Recorder>(journal, "a");
        a.createChild("B").addComponent<Recorder>(journal, "b");
        auto& hidden = scene.createObject("Hidden");
        // Switched off before the recorder is added, so the load passes over it: the exact lists
        // below would fail on any "hidden" entry.
        hidden.setActive(false);
        hidden.addComponent<Recorder>(journal, "hidden");
    });
    EXPECT_THAT(journal.take(), ElementsAre("a:awake", "a:onEnable", "b:awake", "b:onEnable"));

    frames(1);
    // Each phase covers all objects before the next begins: both starts, then both updates, then
    // both lateUpdates, with the parent ahead of its child each time.
    EXPECT_THAT(journal.take(), ElementsAre("a:start", "b:start", "a:update", "b:update",
                                            "a:lateUpdate", "b:lateUpdate"));
    frames(1);
    EXPECT_THAT(journal.take(),
                ElementsAre("a:update", "b:update", "a:lateUpdate", "b:lateUpdate"));
}

TEST_F(LifecycleTest, ObjectActivatedMidFrameWakesAtOnceAndStartsNextFrame) {
    engine::GameObject* hidden = nullptr;
    Recorder* trigger = nullptr;
    loadScene("Mid", [&](engine::Scene& scene) {
        trigger = &scene.createObject("Trigger").addComponent<Recorder>(journal, "t");
        hidden = &scene.createObject("Hidden");
        hidden->setActive(false);
        hidden->addComponent<Recorder>(journal, "h");
    });
    frames(1);
    journal.take();

    // Activates the object from inside another component's update, when this frame's start phase
    // is already over.
    trigger->onUpdate = [&] { hidden->setActive(true); };
    frames(1);
    trigger->onUpdate = nullptr;
    // awake and onEnable run within the setActive call, hence between t's two steps. With no start
    // yet, h gets no lateUpdate in this frame either.
    EXPECT_THAT(journal.take(), ElementsAre("t:update", "h:awake", "h:onEnable", "t:lateUpdate"));
    frames(1);
    EXPECT_THAT(journal.take(),
                ElementsAre("h:start", "t:update", "h:update", "t:lateUpdate", "h:lateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsSubtreeAndReactivatingEnablesIt) {
    engine::GameObject* parent = nullptr;
    loadScene("Tree", [&](engine::Scene& scene) {
        parent = &scene.createObject("Parent");
        parent->addComponent<Recorder>(journal, "p");
        parent->createChild("Child").addComponent<Recorder>(journal, "c");
    });
    frames(1);
    journal.take();

    parent->setActive(false);
    // The callbacks come during setActive itself, with no frame in between, parent first.
    EXPECT_THAT(journal.take(), ElementsAre("p:onDisable", "c:onDisable"));
    EXPECT_FALSE(parent->child(0)->activeInHierarchy());
    // The child's own flag is untouched by its parent; only the combined state is false. That is
    // how reactivating the parent knows to bring the child back.
    EXPECT_TRUE(parent->child(0)->activeSelf());
    frames(1);
    EXPECT_THAT(journal.take(), IsEmpty());

    parent->setActive(true);
    // Only onEnable repeats; awake does not run a second time.
    EXPECT_THAT(journal.take(), ElementsAre("p:onEnable", "c:onEnable"));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateAndStartWaitsUntilItIsEnabled) {
    Recorder* late = nullptr;
    loadScene("Disabled", [&](engine::Scene& scene) {
        late = &scene.createObject("Late").addComponent<Recorder>(journal, "l");
        // Disabled while the scene is still being built. The object is active, so awake runs at
        // load, but onEnable is held back.
        late->setEnabled(false);
    });
    EXPECT_THAT(journal.take(), ElementsAre("l:awake"));
    // Two frames pass without a start. It stays pending and comes in the first frame after
    // enabling, ahead of that frame's update.
    frames(2);
    EXPECT_THAT(journal.take(), IsEmpty());

    late->setEnabled(true);
    EXPECT_THAT(journal.take(), ElementsAre("l:onEnable"));
    frames(1);
    EXPECT_THAT(journal.take(), ElementsAre("l:start", "l:update", "l:lateUpdate"));
    late->setEnabled(false);
    EXPECT_THAT(journal.take(), ElementsAre("l:onDisable"));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    engine::GameObject* doomed = nullptr;
    Recorder* killer = nullptr;
    loadScene("Destroy", [&](engine::Scene& scene) {
        killer = &scene.createObject("Killer").addComponent<Recorder>(journal, "k");
        doomed = &scene.createObject("Doomed");
        doomed->addComponent<Recorder>(journal, "d");
    });
    frames(1);
    journal.take();

    // Killer updates before Doomed, so the request is made while Doomed still has both its steps
    // to run in this frame.
    killer->onUpdate = [&] { doomed->destroy(); };
    frames(1);
    // The captured pointer is of no use once the object is gone, so the action is cleared before
    // another frame could call it.
    killer->onUpdate = nullptr;
    EXPECT_THAT(journal.take(), ElementsAre("k:update", "d:update", "k:lateUpdate", "d:lateUpdate",
                                            "d:onDisable", "d:onDestroy"));
    EXPECT_EQ(world().find("Doomed"), nullptr);
    EXPECT_EQ(world().activeScene()->roots().size(), 1u);
}

// getComponent answers from what it found before until the components change.
TEST_F(LifecycleTest, GetComponentSeesComponentsAddedAndDestroyed) {
    struct Wheel : engine::Component {};
    struct Horn : engine::Component {};
    engine::GameObject* car = nullptr;
    loadScene("Parts", [&](engine::Scene& scene) { car = &scene.createObject("Car"); });
    frames(1);
    // Asking before anything is added lets a remembered null show itself: addComponent must make
    // the next lookup search again.
    EXPECT_EQ(car->getComponent<Wheel>(), nullptr);
    EXPECT_EQ(car->getComponent<engine::Component>(), nullptr);
    auto& first = car->addComponent<Wheel>();
    EXPECT_EQ(car->getComponent<Wheel>(), &first);
    EXPECT_EQ(car->getComponent<Horn>(), nullptr);
    auto& horn = car->addComponent<Horn>();
    EXPECT_EQ(car->getComponent<Horn>(), &horn);
    EXPECT_EQ(car->getComponent<engine::Component>(), &first);  // the first of the base type

    first.destroy();
    EXPECT_EQ(car->getComponent<Wheel>(), &first);  // until the end of the frame
    frames(1);
    // The end of the frame must drop the remembered pointer as well. From here on the reference
    // named first may no longer be used.
    EXPECT_EQ(car->getComponent<Wheel>(), nullptr);
    // A lookup by base type moves on to the next component left, here the horn.
    EXPECT_EQ(car->getComponent<engine::Component>(), &horn);
    auto& second = car->addComponent<Wheel>();
    EXPECT_EQ(car->getComponent<Wheel>(), &second);
}

TEST_F(LifecycleTest, FindCoversActiveObjectsByNameTagAndType) {
    loadScene("Find", [&](engine::Scene& scene) {
        auto& car = scene.createObject("Car");
        car.setTag("Player");
        car.addComponent<Recorder>(journal, "car");
        auto& hidden = car.createChild("Spare");
        hidden.setTag("Player");
        hidden.setActive(false);
        scene.createObject("Other").setTag("Player");
    });
    EXPECT_EQ(world().find("Car")->name(), "Car");
    EXPECT_EQ(world().find("Spare"), nullptr);  // inactive
    EXPECT_EQ(world().find("Car/Spare"), nullptr);
    // Unlike find, findPath reaches inactive objects. "#0" picks a child by its index, here the
    // only child of Car.
    EXPECT_EQ(world().activeScene()->findPath("Car/#0")->name(), "Spare");
    // Three objects carry the tag, but Spare is inactive, which leaves Car and Other.
    EXPECT_EQ(world().findAllWithTag("Player").size(), 2u);
    EXPECT_EQ(&world().findObjectOfType<Recorder>()->gameObject(), world().find("Car"));
    EXPECT_EQ(world().find("Car")->componentNamed("Recorder"),
              world().find("Car")->getComponent<Recorder>());
}

}  // namespace

// A class with only one of the two per-frame steps: the frame stops visiting it for the other
// after the first, and must still run the one it has, frame after frame.
class LateOnly : public engine::Component {
  public:
    int lateUpdates = 0;

  protected:
    void lateUpdate() override { ++lateUpdates; }
};

class UpdateOnly : public engine::Component {
  public:
    int updates = 0;

  protected:
    void update() override { ++updates; }
};

TEST_F(LifecycleTest, AComponentKeepsTheStepItHasWhileTheFrameSkipsTheOneItLacks) {
    LateOnly* late = nullptr;
    UpdateOnly* early = nullptr;
    loadScene("Steps", [&](engine::Scene& scene) {
        auto& object = scene.createObject("Both");
        late = &object.addComponent<LateOnly>();
        early = &object.addComponent<UpdateOnly>();
    });
    frames(5);
    EXPECT_EQ(late->lateUpdates, 5);
    EXPECT_EQ(early->updates, 5);
    // Off and on again, and gone from the middle of the live list: still every frame.
    late->setEnabled(false);
    frames(2);
    late->setEnabled(true);
    auto& other = world().activeScene()->createObject("Other").addComponent<UpdateOnly>();
    frames(1);
    other.destroy();
    frames(3);
    // late runs 5 frames, misses 2 while disabled, then runs 1 + 3, which makes 9. early is never
    // disabled: 5 + 2 + 1 + 3 = 11.
    EXPECT_EQ(late->lateUpdates, 9);
    EXPECT_EQ(early->updates, 11);
}

namespace {

// Systems that note when they go, and one that reads another as it goes, as an ad network
// reads its settings.
struct Goodbyes {
    std::vector<std::string> said;
};
// The number only makes distinct types. A world keeps one system per type, so adding the same
// Noted<N> again replaces the earlier one.
template <int N>
struct Noted : engine::WorldSystem {
    Noted(Goodbyes& to, std::string called) : goodbyes(to), name(std::move(called)) {}
    ~Noted() override { goodbyes.said.push_back(name); }
    Goodbyes& goodbyes;
    std::string name;
};
struct Leaning : engine::WorldSystem {
    explicit Leaning(Noted<0>& other) : on(other) {}
    // Reads the other system during destruction, so that system must still be alive: it has to be
    // added before this one and not be replaced while this one exists.
    ~Leaning() override { on.goodbyes.said.push_back("leaning on " + on.name); }
    Noted<0>& on;
};

TEST(WorldSystemsTest, GoInTheReverseOfTheOrderTheyCameInWhateverTheirNames) {
    // Declared outside the block because the systems write to it from their destructors, when the
    // world goes at the closing brace.
    Goodbyes goodbyes;
    {
        engine::World world;
        auto& first = world.addSystem<Noted<0>>(goodbyes, "first");
        world.addSystem<Noted<2>>(goodbyes, "second");
        world.addSystem<Leaning>(first);
        world.addSystem<Noted<1>>(goodbyes, "third");
        // A replaced system goes at once; its successor takes its place at the end.
        world.addSystem<Noted<2>>(goodbyes, "second again");
        EXPECT_EQ(goodbyes.said, std::vector<std::string>{"second"});
        EXPECT_EQ(world.system<Noted<2>>()->name, "second again");
    }
    // After the replacement the order of arrival is first, leaning, third, second again, and the
    // world takes them down from the back. The type numbers 0, 2, 1 were added out of sequence, so
    // an order by type would not match.
    EXPECT_EQ(goodbyes.said, (std::vector<std::string>{"second", "second again", "third",
                                                       "leaning on first", "first"}));
}

}  // namespace
