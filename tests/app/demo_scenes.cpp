#include "tests/app/demo_scenes.h"

#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/scene/reflection.h"
#include "engine/storage/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/player_car.h"

namespace demo {
namespace {

class DemoPopup : public engine::Component {
  public:
    engine::Button* okButton = nullptr;
    engine::AudioSource* clickSound = nullptr;
    engine::AudioClipRef touch = engine::makeClip("touch", 0.2f);
    float countdown = 30.0f;

    void ok() {
        clickSound->playOneShot(touch, 0.8f);
        gameObject().setActive(false);
        engine::log().info("demo", "popup closed");
    }

  protected:
    void start() override { startSequence(unlockOk()); }
    void update() override { countdown -= world().time().deltaTime(); }

  private:
    engine::TimedSequence unlockOk() {
        co_await engine::seconds(1.0f);
        okButton->interactable = true;
    }
};

class DemoMenu : public engine::Component {
  public:
    void pickLevel(int index) {
        world().system<engine::SaveStore>()->setInt("Level", index);
        world().loadScene("Garage");
    }
    void openStore() { world().system<engine::Application>()->openUrl("market://details?id=demo"); }
    void slowMotion() { world().time().setTimeScale(0.2f); }
    void quitGame() { world().system<engine::Application>()->quit(); }
};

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
    store.getComponent<engine::Button>()->bind(menu, &DemoMenu::openStore, "openStore");
    auto& slow = addButton(canvasObject, "SlowButton", {0, 280});
    slow.getComponent<engine::Button>()->bind(menu, &DemoMenu::slowMotion, "slowMotion");
    auto& levels = canvasObject.createChild("Levels");
    for (int i = 0; i < 3; ++i) {
        auto& level = addButton(levels, "Level[" + std::to_string(i) + "]",
                                {-200.0f + 200.0f * static_cast<float>(i), -200});
        level.getComponent<engine::Button>()->bind(menu, &DemoMenu::pickLevel, "pickLevel", i);
    }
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
    popup.okButton->interactable = false;
    popup.okButton->bind(popup, &DemoPopup::ok, "ok");

    auto& sound = scene.createObject("ClickSound");
    popup.clickSound = &sound.addComponent<engine::AudioSource>();
    auto& music = scene.createObject("Music").addComponent<engine::AudioSource>();
    music.clip = engine::makeClip("menu_music", 60.0f);
    music.loop = true;
    music.playOnAwake = true;
}

void buildGarage(engine::Scene& scene) {
    scene.createObject("Marker").setTag("Finish");
}

// Open flat ground, the game's car at the origin facing +Z, and a finish 50 m ahead: no streets,
// so a driver bot heads straight for its target.
void buildYard(engine::Scene& scene) {
    auto& ground = scene.createObject("Ground");
    ground.setLayer(engine::layers::kGround);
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

void registerDemoScenes(engine::World& world) {
    world.registerScene("PopupDemo", buildPopupDemo);
    world.registerScene("Garage", buildGarage);
    world.registerScene("Yard", buildYard);
    world.setFirstScene("PopupDemo");

    auto& reflection = engine::Reflection::instance();
    reflection.writableProbe<DemoPopup>(
        "countdown", [](const DemoPopup& p) { return static_cast<double>(p.countdown); },
        [](DemoPopup& p, double v) { p.countdown = static_cast<float>(v); });
    reflection.probe<DemoPopup>("okUnlocked",
                                [](const DemoPopup& p) { return p.okButton->interactable; });
    reflection.operation<DemoMenu>("quitGame", &DemoMenu::quitGame);
    reflection.operation<DemoMenu>("pickLevel", &DemoMenu::pickLevel);
}

}  // namespace demo
