/*
 * Holds scene builders and the few components that give them behaviour, and hands them to a world
 * under the names the driver loads them by. A builder creates the objects, wires pointers and
 * button bindings between them, and leaves the rest to the components once the scene runs.
 * `registerDemoScenes` registers the builders first and then, if the world has an Automation
 * system, names probes and operations on the popup, beacon and menu classes. The scene names are
 * shared strings: `DemoMenu::pickLevel` loads "Garage" by the name registered at the end.
 */
#include "tests/app/demo_scenes.h"

#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/scene/automation.h"
#include "engine/scene/reflection.h"
#include "engine/storage/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/content/physics_layers.h"
#include "scenes/player_car.h"

namespace demo {
namespace {

// Keeps its OK button locked for a moment after the start, then lets `ok` close it. Whoever builds
// the popup must set `okButton` and `clickSound` before the scene runs, as both are used without a
// null check.
class DemoPopup : public engine::Component {
  public:
    engine::Button* okButton = nullptr;
    engine::AudioSource* clickSound = nullptr;
    engine::AudioClipRef touch = engine::makeClip("touch", 0.2f);
    // Falls by each frame's delta time and has no floor, so it turns negative after 30 seconds;
    // nothing in the class acts on it, and it is there to be read and written as a probe.
    float countdown = 30.0f;

    void ok() {
        // The sound source sits on an object outside the popup, so hiding the popup on the next
        // line does not switch off the object that plays it.
        clickSound->playOneShot(touch, 0.8f);
        gameObject().setActive(false);
        engine::log().info("demo", "popup closed");
    }

  protected:
    void start() override { startSequence(unlockOk()); }
    void update() override { countdown -= world().time().deltaTime(); }

  private:
    // A coroutine: it gives up control at the await and resumes about a second later to unlock the
    // button, so `okButton` must still be valid then.
    engine::TimedSequence unlockOk() {
        co_await engine::seconds(1.0f);
        okButton->interactable = true;
    }
};

class DemoMenu : public engine::Component {
  public:
    // Saves the index before asking for the scene, so "Level" is already set when Garage is built.
    // The index is not checked against the number of level buttons.
    void pickLevel(int index) {
        world().system<engine::SaveStore>()->setInt("Level", index);
        world().loadScene("Garage");
    }
    void openStore() { world().system<engine::Application>()->openUrl("market://details?id=demo"); }
    // Slows the world's time to a fifth; nothing in this menu sets it back to 1.
    void slowMotion() { world().time().setTimeScale(0.2f); }
    void quitGame() { world().system<engine::Application>()->quit(); }
};

// Marks the objects "@DemoBeacon" finds; its charge and light are writable probes.
class DemoBeacon : public engine::Component {
  public:
    int charge = 3;
    bool lit = false;
};

// Takes its object into the objects that survive scene loads.
class DemoKeeper : public engine::Component {
  protected:
    void start() override { world().dontDestroyOnLoad(gameObject()); }
};

// Gives a button with no caption and no binding. It returns the object rather than the Button, so
// callers fetch the component to bind it or lock it.
engine::GameObject& addButton(engine::GameObject& parent, const std::string& name,
                              glm::vec2 position) {
    auto& object = parent.createChild(name);
    object.addComponent<engine::RectTransform>().place(position, {160, 60});
    object.addComponent<engine::Image>();
    object.addComponent<engine::Button>();
    return object;
}

void buildPopupDemo(engine::Scene& scene) {
    auto& canvasObject = scene.createObject("Canvas");
    canvasObject.addComponent<engine::Canvas>();
    auto& menu = canvasObject.addComponent<DemoMenu>();

    auto& store = addButton(canvasObject, "StoreButton", {0, 200});
    store.getComponent<engine::Button>()->bind(menu, ENGINE_OP(DemoMenu, openStore));
    auto& slow = addButton(canvasObject, "SlowButton", {0, 280});
    slow.getComponent<engine::Button>()->bind(menu, ENGINE_OP(DemoMenu, slowMotion));
    auto& levels = canvasObject.createChild("Levels");
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x -200, 0 and 200; with buttons 160 wide that leaves gaps of 40.
        auto& level = addButton(levels, "Level[" + std::to_string(i) + "]",
                                {-200.0f + 200.0f * static_cast<float>(i), -200});
        // The loop index is bound as the argument, so pressing "Level[1]" calls `pickLevel(1)`.
        level.getComponent<engine::Button>()->bind(menu, ENGINE_OP(DemoMenu, pickLevel), i);
    }
    // Relies on "Levels" holding nothing but these buttons in creation order, so that child 2 is
    // "Level[2]". It stays locked, as no code here unlocks it.
    levels.child(2)->getComponent<engine::Button>()->interactable = false;

    auto& popupObject = canvasObject.createChild("Popup");
    popupObject.setTag("Dialog");
    popupObject.addComponent<engine::RectTransform>().stretch();
    popupObject.addComponent<engine::Image>().color = {0, 0, 0, 0.6f};
    auto& popup = popupObject.addComponent<DemoPopup>();
    auto& title = popupObject.createChild("Title");
    title.addComponent<engine::RectTransform>().place({0, -100}, {600, 80});
    title.addComponent<engine::Text>().text = "Welcome, <color=#FFD700>driver</color>";
    auto& ok = addButton(popupObject, "OK", {0, 100});
    ok.getComponent<engine::Image>()->sprite = "button_green";
    popup.okButton = ok.getComponent<engine::Button>();
    // Must start locked: `DemoPopup` only ever switches the button on, so without this line it
    // could be pressed from the first frame.
    popup.okButton->interactable = false;
    popup.okButton->bind(popup, ENGINE_OP(DemoPopup, ok));

    auto& sound = scene.createObject("ClickSound");
    popup.clickSound = &sound.addComponent<engine::AudioSource>();
    auto& music = scene.createObject("Music").addComponent<engine::AudioSource>();
    music.clip = engine::makeClip("menu_music", 60.0f);
    music.loop = true;
    music.playOnAwake = true;
}

engine::GameObject& placed(engine::Scene& scene, const std::string& name, glm::vec3 position) {
    auto& object = scene.createObject(name);
    object.transform().setPosition(position);
    return object;
}

engine::Camera& addCamera(engine::Scene& scene, const std::string& name, float depth,
                          glm::vec4 viewport) {
    auto& camera = scene.createObject(name).addComponent<engine::Camera>();
    camera.depth = depth;
    camera.viewport = viewport;
    return camera;
}

void buildWorldDemo(engine::Scene& scene) {
    // A floating car facing +Z; its second wheel, not its first, carries the hub.
    auto& car = placed(scene, "Car", {0, 0, 0});
    car.setTag("Player");
    // The scale differs by axis, so one local unit of the car is 2 world units along x, 1 along y
    // and 3 along z.
    car.transform().setLocalScale({2, 1, 3});
    car.addComponent<engine::BoxCollider>();
    // There is no ground in this scene, so with gravity on the car would fall away from the
    // markers placed around it.
    car.addComponent<engine::Rigidbody>().useGravity = false;
    car.createChild("Wheel");
    car.createChild("Wheel").createChild("Hub").transform().setLocalPosition({1, 0, 0});

    // Flat distance and true distance differ here: 3 across and 4 ahead make 5 on the ground, but
    // with 10 of height it is the root of 125, about 11.2.
    placed(scene, "Ahead", {3, 10, 4});
    placed(scene, "Right", {5, 0, 0});
    placed(scene, "Behind", {0, 0, -5});
    placed(scene, "Above", {0, 7, 0});
    placed(scene, "Sky", {0, 50, 0}).transform().setEulerAngles({90, 0, 0});

    // Three beacons, the first switched off: "@DemoBeacon" is the second.
    for (int i = 0; i < 3; ++i) {
        // The beacons stand at x 10, 20 and 30, so the first active one is 20 from the car.
        auto& beacon =
            placed(scene, "Beacon" + std::to_string(i), {10.0f * static_cast<float>(i + 1), 0, 0});
        beacon.addComponent<DemoBeacon>();
        beacon.createChild("Light").transform().setLocalPosition({0, 2, 0});
        beacon.setActive(i != 0);
    }
    auto& cones = scene.createObject("Cones");
    for (int i = 0; i < 2; ++i) {
        // Both cones share one name and one tag and differ only in position, at z 20 and 30.
        auto& cone = cones.createChild("Cone");
        cone.setTag("Marker");
        cone.transform().setPosition({0, 0, 20.0f + 10.0f * static_cast<float>(i)});
        cone.createChild("Tip").transform().setLocalPosition({0, 1, 0});
    }

    // The chase view fills the screen; the overview takes over when shown; the map is a corner.
    auto& chase = addCamera(scene, "ChaseView", 0.0f, {0, 0, 1, 1});
    chase.transform().setPosition({0, 2, -6});
    // Switched off through its object, whereas "Broken" below keeps an active object and has only
    // the camera component disabled. "Broken" also has the highest depth, so a search that ignored
    // the disabled state would choose it.
    addCamera(scene, "Overview", 1.0f, {0, 0, 1, 1}).gameObject().setActive(false);
    addCamera(scene, "MapView", 5.0f, {0.8f, 0, 0.2f, 0.3f});
    addCamera(scene, "Broken", 9.0f, {0, 0, 1, 1}).setEnabled(false);

    auto& keeper = scene.createObject("Keeper");
    keeper.addComponent<DemoKeeper>();
    keeper.createChild("Badge").setTag("Kept");
}

void buildGarage(engine::Scene& scene) {
    scene.createObject("Marker").setTag("Finish");
}

// Open flat ground, the game's car at the origin facing +Z, and a finish 50 m ahead: no streets,
// so a driver bot heads straight for its target.
void buildYard(engine::Scene& scene) {
    auto& ground = scene.createObject("Ground");
    ground.setLayer(content::layers::kGround);
    // The box is 1 high and centred at -0.5, which puts its top face at y 0; the car then starts
    // with its origin 0.5 above the ground.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {400, 1, 400};
    scenes::buildPlayerCar(scene, nullptr, "Player", {0.9f, 0.2f, 0.2f, 1.0f})
        .transform()
        .setPosition({0, 0.5f, 0});
    auto& goal = scene.createObject("Goal");
    goal.setTag("finishline");
    goal.transform().setPosition({0, 0, 50});
}

}  // namespace

// The scenes are registered before the check for Automation, so they load in a world without a
// driver too; only the probes and operations are skipped there.
void registerDemoScenes(engine::World& world) {
    world.registerScene("PopupDemo", buildPopupDemo);
    world.registerScene("Garage", buildGarage);
    world.registerScene("WorldDemo", buildWorldDemo);
    world.registerScene("Yard", buildYard);
    world.setFirstScene("PopupDemo");

    auto* automation = world.system<engine::Automation>();
    if (!automation) return;  // no driver to name them to
    auto& reflection = automation->reflection();
    reflection.writableProbe<DemoPopup>(
        "countdown", [](const DemoPopup& p) { return static_cast<double>(p.countdown); },
        [](DemoPopup& p, double v) { p.countdown = static_cast<float>(v); });
    // Read-only, and it follows `okButton`, so it needs a popup that has been wired as
    // `buildPopupDemo` does.
    reflection.probe<DemoPopup>("okUnlocked",
                                [](const DemoPopup& p) { return p.okButton->interactable; });
    // Written values arrive as doubles and the cast drops the fraction: 2.9 stores 2.
    reflection.writableProbe<DemoBeacon>(
        "charge", [](const DemoBeacon& b) { return b.charge; },
        [](DemoBeacon& b, double v) { b.charge = static_cast<int>(v); });
    // Any value other than zero lights the beacon, so 0.5 counts as true.
    reflection.writableProbe<DemoBeacon>(
        "lit", [](const DemoBeacon& b) { return b.lit; },
        [](DemoBeacon& b, double v) { b.lit = v != 0.0; });
    // No button in these scenes is bound to `quitGame`, so naming it here is what lets the driver
    // call it. `pickLevel` called by name does not go through a button, so index 2 is accepted
    // although "Level[2]" is locked.
    reflection.operation(ENGINE_OP(DemoMenu, quitGame));
    reflection.operation(ENGINE_OP(DemoMenu, pickLevel));
}

}  // namespace demo
