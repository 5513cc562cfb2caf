#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;
using testing_support::Journal;

// Writes every callback the engine makes on it into the shared journal as "name:callback".
// The driver's start also begins a timed sequence and a delayed call, so that their phase shows.
class Recorder : public engine::Component {
  public:
    Recorder(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

    std::function<void()> onUpdate;
    bool beginsTimedWork = false;

    void onTriggerEnter(engine::GameObject& other) override {
        note("triggerEnter " + other.name());
    }
    void onTriggerExit(engine::GameObject& other) override { note("triggerExit " + other.name()); }
    void onCollisionEnter(engine::GameObject& other) override {
        note("collisionEnter " + other.name());
    }

  protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override {
        note("start");
        if (!beginsTimedWork) return;
        startSequence(waitOneFrame());
        callAfter(0.0f, [this] { note("delayed call"); });
    }
    void update() override {
        note("update");
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    engine::TimedSequence waitOneFrame() {
        note("sequence begins");
        co_await engine::nextFrame();
        note("sequence resumes");
    }
    void note(const std::string& what) { m_journal.add(m_name + ":" + what); }

    Journal& m_journal;
    std::string m_name;
};

std::string asLines(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) text += entry + "\n";
    return text;
}

// The journal is a base ahead of the engine so that it outlives the scene's last onDestroy.
struct JournalHolder {
    Journal journal;
};

class FrameOrderTest : public testing::Test, protected JournalHolder, public EngineFixture {
  protected:
    Recorder& record(engine::GameObject& object, std::string name) {
        return object.addComponent<Recorder>(journal, std::move(name));
    }
    // A weightless body, so that nothing moves unless the test moves it.
    engine::Rigidbody& floatingBox(engine::GameObject& object) {
        object.addComponent<engine::BoxCollider>();
        auto& body = object.addComponent<engine::Rigidbody>();
        body.useGravity = false;
        return body;
    }
    void frame(int number) {
        journal.add("-- frame " + std::to_string(number));
        frames(1);
    }
};

// Street: a crate that starts inside a trigger zone, a cart that starts inside a wall, an object
// about to be destroyed and a driver whose updates move the crate out and ask for the next scene.
TEST_F(FrameOrderTest, EveryPhaseOfTheFrameRunsInTheLoopsOrder) {
    Recorder* driver = nullptr;
    engine::Rigidbody* crateBody = nullptr;
    engine::GameObject* doomed = nullptr;
    world().registerScene(
        "Depot", [&](engine::Scene& scene) { record(scene.createObject("Clerk"), "clerk"); });
    loadScene("Street", [&](engine::Scene& scene) {
        doomed = &scene.createObject("Doomed");
        record(*doomed, "doomed");
        driver = &record(scene.createObject("Driver"), "driver");
        driver->beginsTimedWork = true;

        auto& zone = scene.createObject("Zone");
        zone.transform().setPosition({0, 0, 20});
        record(zone, "zone");
        auto& volume = zone.addComponent<engine::BoxCollider>();
        volume.size = {4, 4, 4};
        volume.setTrigger(true);
        auto& crate = scene.createObject("Crate");
        crate.transform().setPosition({0, 0, 20});
        record(crate, "crate");
        crateBody = &floatingBox(crate);

        auto& wall = scene.createObject("Wall");
        wall.transform().setPosition({0, 0, -20});
        record(wall, "wall");
        wall.addComponent<engine::BoxCollider>().size = {4, 4, 1};
        auto& cart = scene.createObject("Cart");
        cart.transform().setPosition({0, 0, -20});
        record(cart, "cart");
        floatingBox(cart);
    });

    driver->onUpdate = [&] { crateBody->teleport({0, 0, 100}, {1, 0, 0, 0}); };
    frame(1);
    driver->onUpdate = [&] {
        doomed->destroy();
        world().loadScene("Depot");
    };
    frame(2);
    frame(3);

    // One line per phase, so that a change of order reads as lines that moved.
    // clang-format off
    const std::vector<std::string> expected = {
        // The load wakes every object; nothing starts before the first frame.
        "doomed:awake", "doomed:onEnable", "driver:awake", "driver:onEnable",
        "zone:awake", "zone:onEnable", "crate:awake", "crate:onEnable",
        "wall:awake", "wall:onEnable", "cart:awake", "cart:onEnable",
        // Physics events come first, even before the first start.
        "-- frame 1",
        "zone:triggerEnter Crate", "crate:triggerEnter Zone",
        "wall:collisionEnter Cart", "cart:collisionEnter Wall",
        "doomed:start", "driver:start", "driver:sequence begins", "zone:start", "crate:start",
        "wall:start", "cart:start",
        "doomed:update", "driver:update", "zone:update", "crate:update", "wall:update",
        "cart:update",
        "doomed:lateUpdate", "driver:lateUpdate", "zone:lateUpdate", "crate:lateUpdate",
        "wall:lateUpdate", "cart:lateUpdate",
        // The crate left the zone during update: the exit comes in this frame's physics phase.
        // Timed work runs between update and lateUpdate; the destroy, then the scene load, close
        // the frame.
        "-- frame 2",
        "zone:triggerExit Crate", "crate:triggerExit Zone",
        "doomed:update", "driver:update", "zone:update", "crate:update", "wall:update",
        "cart:update",
        "driver:sequence resumes", "driver:delayed call",
        "doomed:lateUpdate", "driver:lateUpdate", "zone:lateUpdate", "crate:lateUpdate",
        "wall:lateUpdate", "cart:lateUpdate",
        "doomed:onDisable", "doomed:onDestroy",
        "driver:onDisable", "zone:onDisable", "crate:onDisable", "wall:onDisable",
        "cart:onDisable",
        "driver:onDestroy", "zone:onDestroy", "crate:onDestroy", "wall:onDestroy",
        "cart:onDestroy",
        "clerk:awake", "clerk:onEnable",
        // The new scene starts on the frame after the load.
        "-- frame 3",
        "clerk:start", "clerk:update", "clerk:lateUpdate"};
    // clang-format on
    // Compared as text, one entry a line, so that a failure prints a diff of the whole log.
    EXPECT_EQ(asLines(journal.take()), asLines(expected));
}

}  // namespace
