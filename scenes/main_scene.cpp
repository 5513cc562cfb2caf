#include "scenes/main_scene.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "game/ads/fallback_ads_manager.h"
#include "game/ads/mediation_manager.h"
#include "game/ads/watchvideo.h"
#include "game/level/audio_manager.h"
#include "game/level/game_manager.h"
#include "game/level/tutorials.h"
#include "game/state/cl_progress.h"
#include "kits/minimap/minimap.h"
#include "kits/orbitcam/orbit_camera.h"
#include "kits/traffic/traffic_car.h"
#include "kits/vehicle/car_chase_camera.h"
#include "scenes/content/ad_units.h"
#include "scenes/content/city.h"
#include "scenes/content/level_plan.h"
#include "scenes/content/level_texts.h"
#include "scenes/player_car.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

using game::GameManager;
namespace colors = ui::colors;

std::string indexed(const std::string& field, size_t index) {
    return field + "[" + std::to_string(index) + "]";
}

engine::GameObject& marker(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                           const char* icon, glm::vec4 color, float height) {
    auto& object = parent.createChild(name);
    object.transform().setPosition(at);
    auto& mark = object.addComponent<kits::MinimapMarker>();
    mark.icon = icon;
    mark.color = color;
    auto& beacon = object.createChild("Beacon");
    beacon.transform().setLocalPosition({0, height * 0.5f, 0});
    beacon.transform().setLocalScale({0.5f, height, 0.5f});
    auto& mesh = beacon.addComponent<engine::MeshRenderer>();
    mesh.shape = engine::MeshShape::Cylinder;
    mesh.color = color;
    return object;
}

engine::GameObject& pose(engine::GameObject& parent, const std::string& name, glm::vec3 at) {
    auto& object = parent.createChild(name);
    object.transform().setPosition(at);
    return object;
}

// The guidance arrow that floats above a car.
engine::GameObject& arrowAbove(engine::GameObject& car, const std::string& name) {
    auto& arrow = car.createChild(name);
    arrow.transform().setLocalPosition({0, 3.2f, 0});
    auto& shaft = arrow.createChild("Shaft");
    shaft.transform().setLocalScale({0.25f, 0.12f, 1.4f});
    shaft.addComponent<engine::MeshRenderer>().color = {0.1f, 0.9f, 0.3f, 1};
    auto& head = arrow.createChild("Head");
    head.transform().setLocalPosition({0, 0, 0.8f});
    head.transform().setLocalEulerAngles({0, 45, 0});
    head.transform().setLocalScale({0.6f, 0.12f, 0.6f});
    head.addComponent<engine::MeshRenderer>().color = {0.1f, 0.9f, 0.3f, 1};
    return arrow;
}

engine::GameObject& camera(engine::Scene& scene, const std::string& name, float depth,
                           bool active) {
    auto& object = scene.createObject(name);
    object.addComponent<engine::Camera>().depth = depth;
    object.setActive(active);
    return object;
}

void buildWorld(engine::Scene& scene, GameManager& gm) {
    const content::CityLayout city = content::generateCity({});
    content::buildCity(scene, city);
    scene.createObject("Traffic").addComponent<kits::TrafficSpawner>().count = 30;

    const auto levels = content::levelPlans(city);
    auto& starts = scene.createObject("PlayerPositions");
    auto& levelRoot = scene.createObject("LevelObjects");
    for (size_t i = 0; i < levels.size(); ++i) {
        gm.PlayerPos.push_back(&pose(starts, indexed("PlayerPos", i), levels[i].start));
        auto& objects = levelRoot.createChild(indexed("Levels", i));
        // The first child is where the level sends the car first: the passenger's spot.
        marker(objects, "PickUp", levels[i].pickup, "person", {1.0f, 0.8f, 0.1f, 1}, 5.0f);
        auto& finish =
            marker(objects, "Finish", levels[i].finish, "flag", {0.1f, 0.9f, 0.2f, 1}, 7.0f);
        finish.setTag("finishline");
        finish.setActive(false);  // shown once the passenger is on board
        gm.Levels.push_back(&objects);
        auto& star = marker(levelRoot, indexed("Stars", i), levels[i].pickup + glm::vec3{0, 4, 0},
                            "star", colors::kAccent, 0.8f);
        gm.Stars.push_back(&star);
    }

    auto& garage = scene.createObject("Cars");
    for (size_t i = 0; i < content::kCars.size(); ++i) {
        auto& car = buildPlayerCar(scene, &garage, indexed("Player", i), content::kCars[i]);
        gm.Player.push_back(&car);
        gm.DirArrow.push_back(&arrowAbove(car, indexed("DirArrow", i)));
    }

    const auto story = content::storyPlans(city);
    auto& storyRoot = scene.createObject("Story");
    for (size_t s = 0; s < story.size(); ++s) {
        auto& objects = storyRoot.createChild(indexed("StoryLevel", s));
        gm.StoryLevel.push_back(&objects);
        gm.startposition.push_back(&pose(storyRoot, indexed("startposition", s), story[s].start));
        gm.Endposition.push_back(&marker(storyRoot, indexed("Endposition", s), story[s].pickup,
                                         "person", {1.0f, 0.8f, 0.1f, 1}, 5.0f));
        auto& destination = marker(storyRoot, indexed("finalPosition", s), story[s].finish, "flag",
                                   {0.1f, 0.9f, 0.2f, 1}, 7.0f);
        destination.setActive(false);  // the story shows it after the pick-up
        gm.finalPosition.push_back(&destination);
        auto& car = buildPlayerCar(scene, &storyRoot, indexed("vehicle", s), content::kCars[0]);
        gm.vehicle.push_back(&car);
        gm.DirArrowStory.push_back(&arrowAbove(car, indexed("DirArrowStory", s)));
    }

    // Cameras: the chase camera drives the view; the others take over when shown.
    // The chase rig carries the camera that the level takes as its main camera.
    auto& chase = scene.createObject("MainCam");
    chase.addComponent<kits::CarChaseCamera>();
    auto& view = chase.createChild("MainCamera");
    view.setTag("MainCamera");
    view.addComponent<engine::Camera>();
    gm.MainCam = &chase;
    auto& preview = camera(scene, "SecCamera", 1.0f, true);
    auto& previewFollow = preview.addComponent<kits::CarChaseCamera>();
    previewFollow.distance = 16.0f;
    previewFollow.height = 9.0f;
    gm.SecCamera = &preview;
    auto& orbit = camera(scene, "cameraNew", 2.0f, false);
    orbit.addComponent<kits::OrbitCamera>();
    gm.cameraNew = &orbit;
    gm.camera1 = &camera(scene, "camera1", 3.0f, false);
    gm.camera1level2 = &camera(scene, "camera1level2", 3.0f, false);
    gm.camera1level3 = &camera(scene, "camera1level3", 3.0f, false);
    gm.camera1level4 = &camera(scene, "camera1level4", 3.0f, false);
    // The story's other cutscene cameras and its cast wait, switched off, for their scenes.
    for (const char* name : {"camera1level1", "camera2level2", "camera2level3", "camera3level3",
                             "camera4level3", "camera2level4", "camera3level4"}) {
        camera(scene, name, 3.0f, false);
    }
    auto& cast = scene.createObject("StoryCast");
    for (const char* name : {"boy", "oldman1", "oldman2", "public1", "public2", "phoneMan", "man1",
                             "taxi", "redcar"}) {
        cast.createChild(name).setActive(false);
    }

    // A burst of confetti round the car while the level-info popup is up.
    auto& confetti = scene.createObject("SuccessPArticles");
    const glm::vec4 confettiColors[] = {
        colors::kAccent, colors::kGo, colors::kStop, {0.3f, 0.6f, 1.0f, 1}};
    for (int k = 0; k < 12; ++k) {
        auto& bit = confetti.createChild("Bit");
        const float angle = static_cast<float>(k) * 0.5236f;
        bit.transform().setLocalPosition({std::cos(angle) * 3.0f,
                                          2.0f + 0.3f * static_cast<float>(k % 4),
                                          std::sin(angle) * 3.0f});
        bit.transform().setLocalScale(glm::vec3{0.25f});
        auto& mesh = bit.addComponent<engine::MeshRenderer>();
        mesh.shape = engine::MeshShape::Sphere;
        mesh.color = confettiColors[k % 4];
    }
    gm.SuccessPArticles = &confetti;
}

void buildHud(engine::Scene& scene, GameManager& gm) {
    // The top row sits below the banner strip that the ads keep at the top of the screen.
    auto& hud = ui::canvas(scene, "MainCanvas", 10);
    gm.MainCanvas = hud.getComponent<engine::Canvas>();

    auto& timebar = ui::panel(hud, "Timebar", {0, -270}, {260, 70}, colors::kCard);
    gm.Timebar = &timebar;
    gm.timer = &ui::panel(timebar, "timer", {-92, 0}, {44, 44}, colors::kAccent, "clock-icon");
    auto& remain = ui::label(timebar, "Timeremain", "00:00", {24, 0}, {170, 60}, 40);
    remain.bold = true;
    gm.Timeremain = &remain;

    auto& scorebg = ui::panel(hud, "scorebg", {520, -270}, {200, 70}, colors::kCard);
    gm.scorebg = &scorebg;
    gm.ScoreObtainedtext = &ui::label(scorebg, "ScoreObtainedtext", "0", {-40, 0}, {70, 60}, 34);
    ui::label(scorebg, "Slash", "/", {0, 0}, {20, 60}, 34);
    gm.ScoreText = &ui::label(scorebg, "ScoreText", "50", {45, 0}, {70, 60}, 34);

    auto& pause = ui::button(hud, "Pause_button", "II", {-590, -270}, {70, 70}, colors::kNeutral);
    pause.bind(gm, &GameManager::PauseMenu, "PauseMenu");
    gm.Pause_button = &pause.gameObject();
    auto& info = ui::button(hud, "infoBtn", "i", {-505, -270}, {70, 70}, colors::kNeutral);
    info.bind(gm, &GameManager::showinfo, "showinfo");
    gm.infoBtn = &info.gameObject();

    auto& usePanel = ui::panel(hud, "usePanel", {0, 318}, {420, 44}, {0, 0, 0, 0.45f});
    ui::label(usePanel, "Hint", "Follow the green arrow", {0, 0}, {400, 40}, 22);
    gm.usePanel = &usePanel;

    auto& gas = ui::panel(hud, "GasImage", {-590, -185}, {56, 56}, colors::kStop, "fuel-icon");
    gas.addComponent<engine::Animator>().setBool("blink", true);
    gm.GasImage = &gas;

    // The on-screen driving controls.
    auto& controls = ui::canvas(scene, "ControlCanvas", 12);
    gm.ControlCanvas = controls.getComponent<engine::Canvas>();

    auto& minimapLayer = ui::canvas(scene, "MinimappCanvas", 11);
    gm.MinimappCanvas = minimapLayer.getComponent<engine::Canvas>();
    auto& frame = ui::panel(minimapLayer, "MinimapFrame", {520, 200}, {250, 250},
                            {0.05f, 0.07f, 0.1f, 0.15f});
    frame.getComponent<engine::Image>()->raycastTarget = false;
    auto& mapObject = minimapLayer.createChild("Minimap");
    auto& map = mapObject.addComponent<kits::Minimap>();
    map.canvas = gm.MinimappCanvas;
    auto& view = mapObject.addComponent<engine::Camera>();
    view.orthographic = true;
    view.orthographicSize = map.radius;
    view.depth = 5.0f;
    view.viewport = {0.8203f, 0.625f, 0.1719f, 0.3056f};  // inside the frame, from the top left
    view.clearColor = {0.25f, 0.32f, 0.25f, 1.0f};
    view.farPlane = 400.0f;
}

// The controls beside the drive that pausing greys out and the outcome screens put away.
void buildSideControls(engine::GameObject& canvasother, GameManager& gm) {
    auto& settings =
        ui::button(canvasother, "SettingsButton", "⚙", {-420, -270}, {70, 70}, colors::kNeutral);
    settings.bind(gm, &GameManager::Settings, "Settings");
    auto& panel = ui::panel(canvasother, "settingpanel", {-470, -100}, {300, 220}, colors::kCard);
    panel.addComponent<engine::Animator>().setBool("open", false);
    panel.getComponent<engine::Image>()->raycastTarget = false;  // slid away when closed
    ui::label(panel, "Title", "Settings", {0, -80}, {260, 44}, 30).color = colors::kAccent;
    ui::label(panel, "Help", "Arrows or WASD drive\nSpace: handbrake\nEsc: back", {0, 20},
              {260, 130}, 22);
    gm.settingsPanel = &panel;

    // The refuelling button, shown at a refuelling spot.
    auto& addFuel =
        ui::button(canvasother, "AddFuelBtn", "Refuel", {520, 120}, {180, 70}, colors::kGo);
    gm.AddFuelBtn = &addFuel.gameObject();
}

engine::Button& popupButton(engine::GameObject& popup, const std::string& name,
                            const std::string& caption, glm::vec2 at, glm::vec4 color) {
    return ui::button(ui::cardOf(popup), name, caption, at, {200, 70}, color);
}

engine::Text& popupMessage(engine::GameObject& popup, const std::string& name,
                           const std::string& content, glm::vec2 size) {
    return ui::label(ui::cardOf(popup), name, content, {0, -20}, size, 26);
}

void buildPopups(engine::Scene& scene, GameManager& gm) {
    auto& layer = ui::canvas(scene, "othercanvas", 20);
    gm.othercanvas = layer.getComponent<engine::Canvas>();
    auto& canvasother = ui::box(layer, "canvasother", {0, 0}, {1280, 720});
    canvasother.getComponent<engine::RectTransform>()->stretch();
    canvasother.addComponent<engine::CanvasGroup>();
    gm.canvasother = &canvasother;
    buildSideControls(canvasother, gm);

    // The popups sit beside canvasother, not in it: they stay pressable while it is greyed out.
    auto& info = ui::popup(layer, "LvlInfo_PopUp", "Your fare", {700, 420});
    gm.LevelInfo = &popupMessage(info, "LevelInfo", "", {620, 200});
    auto& ok = popupButton(info, "LvlInfoOk_button", "OK", {0, 140}, colors::kGo);
    ok.bind(gm, &GameManager::startok, "startok");
    gm.LvlInfoOk_button = &ok.gameObject();
    gm.LvlInfo_PopUp = &info;

    auto& infoPanel = ui::popup(layer, "Info_PopUp", "Level info", {700, 420});
    gm.infoText = &popupMessage(infoPanel, "infoText", "", {620, 200});
    popupButton(infoPanel, "Hideinfo_button", "Back", {0, 140}, colors::kNeutral)
        .bind(gm, &GameManager::Hideinfo, "Hideinfo");
    gm.Info_PopUp = &infoPanel;

    auto& pause = ui::popup(layer, "Pause_PopUp", "Paused", {560, 360});
    popupButton(pause, "Resume_button", "Resume", {0, -20}, colors::kGo)
        .bind(gm, &GameManager::Resume, "Resume");
    popupButton(pause, "PauseRestart_button", "Restart", {-110, 100}, colors::kNeutral)
        .bind(gm, &GameManager::Restart, "Restart");
    popupButton(pause, "PauseHome_button", "Home", {110, 100}, colors::kNeutral)
        .bind(gm, &GameManager::Home, "Home");
    gm.Pause_PopUp = &pause;

    auto& success = ui::popup(layer, "Success_PopUp", "Fare delivered!", {720, 400});
    popupMessage(success, "Message", "+400 coins. The passenger gave you five stars.", {560, 120});
    popupButton(success, "Next_button", "Next", {0, 120}, colors::kGo)
        .bind(gm, &GameManager::next, "next");
    popupButton(success, "SuccessRestart_button", "Again", {-215, 120}, colors::kNeutral)
        .bind(gm, &GameManager::Restart, "Restart");
    popupButton(success, "SuccessHome_button", "Home", {215, 120}, colors::kNeutral)
        .bind(gm, &GameManager::Home, "Home");
    gm.Success_PopUp = &success;

    auto& failed = ui::popup(layer, "Failed_PopUp", "Fare lost", {640, 400});
    popupMessage(failed, "Message", "The passenger got out and walked. Try again?", {560, 120});
    popupButton(failed, "Restart_button", "Restart", {-110, 120}, colors::kGo)
        .bind(gm, &GameManager::Restart, "Restart");
    popupButton(failed, "FailedHome_button", "Home", {110, 120}, colors::kNeutral)
        .bind(gm, &GameManager::Home, "Home");
    gm.Failed_PopUp = &failed;

    auto& skip = ui::popup(layer, "SkipLevel_PopUp", "Stuck on this fare?", {640, 400});
    popupMessage(skip, "Message", "Watch a short video to skip this level.", {560, 120});
    // One press: the skip's reward context and its video, then the level's own record of it.
    auto& watch = popupButton(skip, "Watch_button", "Watch", {-110, 120}, colors::kAccent);
    watch.bind(skip.addComponent<game::watchvideo>(), &game::watchvideo::watchVideo, "watchVideo");
    watch.bind(gm, &GameManager::watch, "watch");
    popupButton(skip, "SkipCancel_button", "No thanks", {110, 120}, colors::kNeutral)
        .bind(gm, &GameManager::skiplevelcancel, "skiplevelcancel");
    gm.SkipLevel_PopUp = &skip;

    auto& unlocked = ui::popup(layer, "Unlocked_PopUp", "New car unlocked!", {640, 400});
    popupMessage(unlocked, "Message", "A new cab is waiting for you in the garage.", {560, 120});
    popupButton(unlocked, "UnlockedOk_button", "Great", {0, 120}, colors::kGo)
        .bind(gm, &GameManager::unlockedok, "unlockedok");
    gm.Unlocked_PopUp = &unlocked;

    auto& rate = ui::popup(layer, "RateUs_PopUp", "Enjoying Curbside?", {640, 400});
    popupMessage(rate, "Message", "Tell us how we are doing.", {560, 120});
    popupButton(rate, "RateNext_button", "Later", {0, 120}, colors::kNeutral)
        .bind(gm, &GameManager::next, "next");
    gm.RateUs_PopUp = &rate;

    auto& carPanel = ui::popup(layer, "Carpanel", "A new car for you?", {700, 440});
    for (size_t k = 0; k < 4; ++k) {
        const content::CarModel& model = content::kCars[k + 1];
        auto& display =
            ui::panel(ui::cardOf(carPanel), indexed("cars", k), {0, -30}, {420, 180}, model.paint);
        ui::label(display, "Name", model.name, {0, 0}, {400, 60}, 34).color = colors::kInk;
        display.setActive(false);
        gm.cars.push_back(&display);
    }
    popupButton(carPanel, "ToGarage_button", "Garage", {-110, 150}, colors::kAccent)
        .bind(gm, &GameManager::offCanvasother, "offCanvasother");
    auto& notNow =
        popupButton(carPanel, "BuyCarNo_button", "Not now", {110, 150}, colors::kNeutral);
    notNow.bind(gm, &GameManager::buycarNo, "buycarNo");
    notNow.bindSetActive(carPanel, false);
    notNow.bindSetActive(success, true);
    gm.Carpanel = &carPanel;
}

// The story's captions, dialogue panels and fade panels, hidden until its scenes show them.
void buildStoryOverlay(engine::Scene& scene, GameManager& gm) {
    auto& layer = ui::canvas(scene, "StoryCanvas", 25);
    for (const char* name : {"TextgoHospital", "text1", "text2", "text3", "text4"}) {
        auto& caption = ui::box(layer, name, {0, 250}, {900, 80});
        caption.addComponent<engine::Text>().fontSize = 36;
        caption.setActive(false);
    }
    for (const char* name : {"panel1", "panel2", "panel3", "panel4"}) {
        ui::popup(layer, name, "", {700, 300});
    }
    for (const char* name : {"fdpanel", "fdpanel1"}) {
        auto& fade = ui::panel(layer, name, {0, 0}, {1280, 720}, {0, 0, 0, 1}, "");
        fade.getComponent<engine::RectTransform>()->stretch();
        fade.addComponent<engine::Animator>();
        fade.setActive(false);
    }
    gm.fdpanelObject = layer.findChild("fdpanel");
    gm.fdpanel1Object = layer.findChild("fdpanel1");
}

void buildTutorial(engine::Scene& scene, GameManager& gm, game::Tutorials& tutorials) {
    auto& layer = ui::canvas(scene, "TutorialCanvas", 30);
    auto& panel = ui::panel(layer, "tutorialPanel", {0, 0}, {1280, 720}, colors::kShade, "");
    panel.getComponent<engine::RectTransform>()->stretch();
    const char* pages[][2] = {
        {"Drive",
         "Up and Down (or W and S) drive and brake. Left and Right steer. Space is the handbrake."},
        {"Follow the arrow",
         "The green arrow above your cab points to the passenger, then to the finish."},
        {"Watch the clock",
         "Deliver the fare before the time runs out, and keep an eye on your fuel and your car."},
    };
    for (const auto& [title, body] : pages) {
        auto& page = ui::panel(panel, title, {0, 0}, {720, 380}, colors::kCard);
        auto& heading = ui::label(page, "Title", title, {0, -130}, {660, 56}, 40);
        heading.color = colors::kAccent;
        heading.bold = true;
        ui::label(page, "Body", body, {0, -10}, {640, 160}, 28);
        ui::button(page, "Ok", "OK", {-120, 130}, {200, 70}, colors::kGo)
            .bind(tutorials, &game::Tutorials::tutorialOk, "tutorialOk");
        ui::button(page, "Skip", "Skip", {120, 130}, {200, 70}, colors::kNeutral)
            .bind(tutorials, &game::Tutorials::skipTutorial, "skipTutorial");
        page.setActive(false);
    }
    panel.setActive(false);
    tutorials.tutorialPanel = &panel;
    tutorials.gm = &gm;
}

void buildAds(engine::Scene& scene) {
    auto& mediation = scene.createObject("MediationManager").addComponent<game::MediationManager>();
    mediation.banner_Id_0 = content::kBannerUnits[0];
    mediation.banner_Id_1 = content::kBannerUnits[1];
    mediation.banner_Id_2 = content::kBannerUnits[2];
    mediation.nativeBanner_Id_0 = content::kNativeBannerUnits[0];
    mediation.nativeBanner_Id_1 = content::kNativeBannerUnits[1];
    mediation.nativeBanner_Id_2 = content::kNativeBannerUnits[2];
    mediation.interstitial_Id_0 = content::kInterstitialUnits[0];
    mediation.interstitial_Id_1 = content::kInterstitialUnits[1];
    mediation.interstitial_Id_2 = content::kInterstitialUnits[2];
    mediation.rewardedVideo_Id = content::kRewardedUnit;
    scene.createObject("FallbackAdsManager").addComponent<game::FallbackAdsManager>().GAME_ID =
        content::kFallbackGameId;
}

}  // namespace

void buildMainScene(engine::Scene& scene) {
    buildAds(scene);

    auto& controller = scene.createObject("GameManager");
    auto& music = controller.addComponent<engine::AudioSource>();
    music.loop = true;
    music.setVolume(0.35f);
    auto& gm = controller.addComponent<GameManager>();
    controller.addComponent<game::CLProgress>();
    auto& tutorials = controller.addComponent<game::Tutorials>();
    gm.audioSource = &music;
    gm.tutorial = &tutorials;
    gm.sound_touch = engine::makeClip("touch", 0.15f);
    gm.levelBgTrack = engine::makeClip("level_music", 24.0f);
    gm.storyBgTrack = engine::makeClip("story_bg", 24.0f);
    gm.Success = engine::makeClip("win_jingle", 2.0f);
    gm.Failsound = engine::makeClip("failure", 1.5f);
    for (size_t i = 0; i < content::kLevelTexts.size(); ++i)
        gm.Leveltext[i] = content::kLevelTexts[i];
    for (size_t s = 0; s < content::kStoryTexts.size(); ++s)
        gm.StoryLeveltext[s] = content::kStoryTexts[s];

    // The controller's own source is the music source, so that switching it off silences the music.
    scene.createObject("AudioManager").addComponent<game::AudioManager>().BGM = &music;
    auto& clicks = scene.createObject("AudioSrc");
    clicks.addComponent<engine::AudioSource>();
    gm.AudioSrc = &clicks;

    buildWorld(scene, gm);
    buildHud(scene, gm);
    buildPopups(scene, gm);
    buildStoryOverlay(scene, gm);
    buildTutorial(scene, gm, tutorials);
}

}  // namespace scenes
