// The level scene's interface: the heads-up display, the popups and the first-run help.
#include <span>

#include "engine/anim/animator.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "engine/ui/animator_looks.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/watchvideo.h"
#include "game/level/win_summary.h"
#include "kits/minimap/minimap.h"
#include "scenes/content/cars.h"
#include "scenes/content/city.h"
#include "scenes/level_scene_parts.h"
#include "scenes/rating_prompt_view.h"
#include "scenes/ui_kit.h"

namespace scenes::level_scene {

using game::GameManager;
namespace colors = ui::colors;

namespace {

// The controls beside the drive that pausing greys out and the outcome screens put away.
void buildSideControls(engine::GameObject& canvasother, GameManager& gm) {
    auto& settings =
        ui::button(canvasother, "SettingsButton", "⚙", {-420, -270}, {70, 70}, colors::kNeutral);
    settings.bind(gm, ENGINE_OP(GameManager, Settings));
    auto& panel = ui::panel(canvasother, "settingpanel", {-470, -90}, {300, 260}, colors::kCard);
    panel.addComponent<engine::Animator>().setBool(engine::animator_looks::kSlideOpen, false);
    panel.getComponent<engine::Image>()->raycastTarget = false;  // slid away when closed
    ui::label(panel, "Title", "Settings", {0, -100}, {260, 44}, 30).color = colors::kAccent;
    // What the keys do on this machine; the back key acts only where the system has one.
    ui::label(panel, "Help", "Arrows or WASD drive\nSpace: handbrake\nC: camera  R: reset",
              {0, -42}, {260, 80}, 22);
    ui::label(panel, "CurrentChoice", "Steering: Buttons", {0, 42}, {260, 28}, 22).color =
        colors::kAccent;
    gm.settingsPanel = &panel;
    buildControlTypeChoice(canvasother, panel, gm);

    // The refuelling button, hidden until the car stops at a refuelling spot: low in the
    // middle, clear of the pedals, the steering, the camera button and the minimap.
    auto& addFuel =
        ui::button(canvasother, "AddFuelBtn", "Refuel", {0, 240}, {260, 76}, colors::kGo);
    addFuel.bind(gm, ENGINE_OP(GameManager, AddingFuelFn));
    addFuel.gameObject().setActive(false);
    gm.AddFuelBtn = &addFuel.gameObject();
}

// A bar that empties from the right, over a dark track.
engine::Image& gaugeBar(engine::GameObject& parent, const std::string& name, glm::vec2 at,
                        glm::vec4 color) {
    // The bar is a child of the track, with the same size and centre, so it covers the track when
    // full and uncovers it as it empties. At half fill, 65 of the 130 units stay coloured.
    auto& track = ui::panel(parent, name + "Track", at, {130, 16}, {0, 0, 0, 0.6f}, "");
    auto& bar = ui::panel(track, name, {0, 0}, {130, 16}, color, "");
    // Dereferenced unchecked, so this counts on ui::panel having put an Image on the object.
    auto& image = *bar.getComponent<engine::Image>();
    image.fillMethod = engine::Image::FillMethod::Horizontal;
    // Neither bar nor track takes touches, so a finger landing on a gauge isn't caught by it.
    image.raycastTarget = false;
    track.getComponent<engine::Image>()->raycastTarget = false;
    // The Image is returned, not its object, because the manager's FuelBar and DemageBar refer to
    // the part whose fill changes.
    return image;
}

// Fuel and the car's condition, beside the clock and shown with it: the pump icon blinks and a
// warning shows when the tank is under half, so the player knows to look for a refuelling stop.
void buildGauges(engine::GameObject& timebar, engine::GameObject& hud, GameManager& gm) {
    auto& card = ui::panel(timebar, "Gauges", {262, 0}, {230, 70}, colors::kCard);
    auto& gas = ui::panel(card, "GasImage", {-88, -14}, {30, 30}, {1, 1, 1, 1}, "fuel-icon");
    // A pump drawn small: its body with a window, and the hose hanging from its side.
    auto& pump = ui::panel(gas, "Pump", {-2, 1}, {11, 16}, colors::kInk, "");
    ui::panel(pump, "Window", {0, -3}, {7, 5}, {1, 1, 1, 1}, "");
    ui::panel(gas, "Hose", {6, 0}, {3, 11}, colors::kInk, "");
    ui::panel(gas, "Nozzle", {5, -6}, {5, 3}, colors::kInk, "");
    auto& blink = gas.addComponent<engine::Animator>();
    blink.setBool(engine::animator_looks::kBlink, true);
    blink.setEnabled(false);
    gm.GasImage = &gas;
    gm.gasImageAnimator = &blink;
    gm.FuelBar = &gaugeBar(card, "FuelBar", {22, -14}, colors::kAccent);

    auto& wrench = ui::panel(card, "CarIcon", {-88, 16}, {30, 30}, colors::kNeutral, "car-icon");
    ui::label(wrench, "Cross", "✚", {0, 0}, {30, 30}, 18);
    gm.DemageBar = &gaugeBar(card, "DemageBar", {22, 16}, colors::kGo);

    auto& warning = ui::panel(hud, "fuelWarnning", {262, -212}, {200, 36}, colors::kStop);
    ui::label(warning, "Text", "Low fuel", {0, 0}, {190, 32}, 22).bold = true;
    warning.getComponent<engine::Image>()->raycastTarget = false;
    warning.setActive(false);

    auto& full = ui::panel(hud, "fuelPopup", {0, -160}, {320, 60}, colors::kGo);
    ui::label(full, "Text", "Tank full!", {0, 0}, {300, 50}, 30).bold = true;
    full.getComponent<engine::Image>()->raycastTarget = false;
    full.setActive(false);
    gm.fuelWarnning = &warning;
    gm.fuelPopup = &full;
}

// The passenger's words and the driver's answer once a fare is aboard.
void buildTalk(engine::GameObject& hud, GameManager& gm) {
    // Builds one hidden speech card and returns its address, which outlives the lambda because the
    // card belongs to the scene under the HUD. The two cards can show together: the passenger's
    // spans y 67 to 153, the driver's 162 to 248.
    const auto bubble = [&](const char* name, const char* who, const char* line, glm::vec2 at) {
        auto& card = ui::panel(hud, name, at, {400, 86}, {1, 1, 1, 0.95f});
        card.getComponent<engine::Image>()->raycastTarget = false;
        ui::label(card, "Who", who, {0, -24}, {370, 28}, 20).color = colors::kNeutral;
        ui::label(card, "Line", line, {0, 12}, {370, 44}, 22).color = colors::kInk;
        card.setActive(false);
        return &card;
    };
    gm.pasgTalk =
        bubble("pasgTalk", "Passenger", "Evening! I'm late, can you step on it?", {-230, 110});
    gm.DriverTalk =
        bubble("DriverTalk", "You", "Sit back, I know every shortcut in town.", {160, 205});
}

// The position counts from the centre of the popup's card. With a width of 200, a pair at x -110
// and 110 has a gap of 20, and three at -215, 0 and 215 have gaps of 15.
engine::Button& popupButton(engine::GameObject& popup, const std::string& name,
                            const std::string& caption, glm::vec2 at, glm::vec4 color) {
    return ui::button(ui::cardOf(popup), name, caption, at, {200, 70}, color);
}

// Returns the label so that a caller can keep it and fill it later, as the two level-info popups
// do with their empty texts.
engine::Text& popupMessage(engine::GameObject& popup, const std::string& name,
                           const std::string& content, glm::vec2 size) {
    return ui::label(ui::cardOf(popup), name, content, {0, -20}, size, 26);
}

// A button of a popup and the controller's handler it calls.
struct PopupAction {
    const char* name;
    const char* caption;
    glm::vec2 at;
    glm::vec4 color;
    // Typed for GameManager, so a button that calls another component can't be described in this
    // table and has to be bound by hand.
    engine::NamedOperation<GameManager> handler;
};

// A popup with a title, a message and its buttons; hidden until the run shows it.
engine::GameObject& outcomePopup(engine::GameObject& layer, GameManager& gm, const char* name,
                                 const char* title, const char* message, glm::vec2 cardSize,
                                 std::span<const PopupAction> actions) {
    auto& popup = ui::popup(layer, name, title, cardSize);
    // An empty message adds no label, which leaves the card free for other content; the pointer
    // itself must not be null. The text is 80 narrower than the card: a 720 card gets 640, a
    // margin of 40 on each side.
    if (*message) popupMessage(popup, "Message", message, {cardSize.x - 80, 120});
    for (const PopupAction& action : actions) {
        popupButton(popup, action.name, action.caption, action.at, action.color)
            .bind(gm, action.handler);
    }
    // Hands back the popup, not its card, since that is what the manager stores; callers adding
    // more content go through ui::cardOf again.
    return popup;
}

engine::Text* titleOf(engine::GameObject& popup) {
    return ui::cardOf(popup).findChild("Title")->getComponent<engine::Text>();
}

// What the win earned, under its words: coins, time left and points side by side, and five
// stars that light after the coins have counted up.
void buildWinSummary(engine::GameObject& popup) {
    auto& card = ui::cardOf(popup);
    auto& summary = popup.addComponent<game::WinSummary>();
    const struct {
        const char* name;
        const char* caption;
        float x;
        engine::Ref<engine::Text> game::WinSummary::*field;
    } stats[] = {
        {"Coins", "Coins", -220, &game::WinSummary::coins},
        {"TimeLeft", "Time left", 0, &game::WinSummary::timeLeft},
        {"Points", "Points", 220, &game::WinSummary::points},
    };
    for (const auto& stat : stats) {
        auto& box = ui::panel(card, stat.name, {stat.x, -40}, {200, 96}, {0, 0, 0, 0.35f});
        ui::label(box, "Caption", stat.caption, {0, -28}, {190, 26}, 20).color = colors::kAccent;
        auto& value = ui::label(box, "Value", "", {0, 14}, {190, 50}, 38);
        value.bold = true;
        summary.*stat.field = &value;
    }
    for (size_t k = 0; k < summary.stars.size(); ++k) {
        const float x = (static_cast<float>(k) - 2.0f) * 56.0f;
        // A dim star behind each, so the row is seen filling up.
        ui::label(card, "StarSlot", "★", {x, 55}, {52, 52}, 44).color = {1, 1, 1, 0.2f};
        auto& star = ui::label(card, indexed("EarnedStar", k), "★", {x, 55}, {52, 52}, 44);
        star.color = colors::kAccent;
        summary.stars[k] = &star.gameObject();
    }
}

}  // namespace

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

    // The points collected this run out of those the level asks for; the star and the caption
    // say so, as two bare numbers meant nothing to a new player.
    auto& scorebg = ui::panel(hud, "scorebg", {505, -270}, {230, 70}, colors::kCard);
    gm.scorebg = &scorebg;
    ui::label(scorebg, "PointsIcon", "★", {-80, 0}, {50, 60}, 40).color = colors::kAccent;
    ui::label(scorebg, "PointsCaption", "Points", {25, -20}, {150, 24}, 17).color = colors::kAccent;
    // The points end at the slash and the target starts after it, however many digits either
    // has: "100 / 50", never "100/ 50".
    auto& points = ui::label(scorebg, "ScoreObtainedtext", "0", {-19, 10}, {60, 40}, 30);
    points.alignment = engine::TextAlignment::MiddleRight;
    gm.ScoreObtainedtext = &points;
    ui::label(scorebg, "Slash", "/", {25, 10}, {16, 40}, 30);
    auto& target = ui::label(scorebg, "ScoreText", "50", {70, 10}, {64, 40}, 30);
    target.alignment = engine::TextAlignment::MiddleLeft;
    gm.ScoreText = &target;

    auto& pause = ui::button(hud, "Pause_button", "II", {-590, -270}, {70, 70}, colors::kNeutral);
    pause.bind(gm, ENGINE_OP(GameManager, PauseMenu));
    gm.Pause_button = &pause.gameObject();
    auto& info = ui::button(hud, "infoBtn", "i", {-505, -270}, {70, 70}, colors::kNeutral);
    info.bind(gm, ENGINE_OP(GameManager, showinfo));
    gm.infoBtn = &info.gameObject();

    auto& usePanel = ui::panel(hud, "usePanel", {0, 318}, {420, 44}, {0, 0, 0, 0.45f});
    gm.useHint = &ui::label(usePanel, "Hint", "Follow the green arrow", {0, 0}, {400, 40}, 22);
    gm.usePanel = &usePanel;

    buildGauges(timebar, hud, gm);
    buildTalk(hud, gm);

    // The on-screen driving controls.
    auto& controls = ui::canvas(scene, "ControlCanvas", 12);
    gm.ControlCanvas = controls.getComponent<engine::Canvas>();
    buildDrivingControls(controls, gm);

    auto& minimapLayer = ui::canvas(scene, "MinimappCanvas", 11);
    gm.MinimappCanvas = minimapLayer.getComponent<engine::Canvas>();
    auto& frame = ui::panel(minimapLayer, "MinimapFrame", {520, 200}, {250, 250},
                            {0.05f, 0.07f, 0.1f, 0.15f});
    frame.getComponent<engine::Image>()->raycastTarget = false;
    // The map's picture fills the frame but for a rim, wherever the frame lands on the screen.
    auto& mapObject = minimapLayer.createChild("Minimap");
    mapObject.addComponent<engine::RectTransform>().place({520, 200}, {220, 220});
    auto& map = mapObject.addComponent<kits::Minimap>();
    map.canvas = gm.MinimappCanvas;
    auto& view = mapObject.addComponent<engine::Camera>();
    view.orthographic = true;
    view.orthographicSize = map.radius;
    view.depth = 5.0f;
    // Where the frame is on a 16:9 screen, from the top left, until the first layout.
    view.viewport = {0.8203f, 0.625f, 0.1719f, 0.3056f};
    view.clearColor = {0.25f, 0.32f, 0.25f, 1.0f};
    view.farPlane = 400.0f;
    // The car never leaves the level's city: the map's picture of it need reach no further.
    const content::CityLayout city = content::generateCity({});
    view.reachableArea = {city.extentMin(), city.extentMax()};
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
    ok.bind(gm, ENGINE_OP(GameManager, startok));
    gm.LvlInfoOk_button = &ok.gameObject();
    gm.LvlInfo_PopUp = &info;
    gm.LvlInfoTitle = titleOf(info);

    auto& infoPanel = ui::popup(layer, "Info_PopUp", "Level info", {700, 420});
    gm.infoText = &popupMessage(infoPanel, "infoText", "", {620, 200});
    popupButton(infoPanel, "Hideinfo_button", "Back", {0, 140}, colors::kNeutral)
        .bind(gm, ENGINE_OP(GameManager, Hideinfo));
    gm.Info_PopUp = &infoPanel;

    using G = GameManager;
    const PopupAction pauseActions[] = {
        {"Resume_button", "Resume", {0, -20}, colors::kGo, ENGINE_OP(G, Resume)},
        {"PauseRestart_button", "Restart", {-110, 100}, colors::kNeutral, ENGINE_OP(G, Restart)},
        {"PauseHome_button", "Home", {110, 100}, colors::kNeutral, ENGINE_OP(G, Home)},
    };
    gm.Pause_PopUp =
        &outcomePopup(layer, gm, "Pause_PopUp", "Paused", "", {560, 360}, pauseActions);
    const PopupAction successActions[] = {
        {"Next_button", "Next", {0, 170}, colors::kGo, ENGINE_OP(G, next)},
        {"SuccessRestart_button", "Again", {-215, 170}, colors::kNeutral, ENGINE_OP(G, Restart)},
        {"SuccessHome_button", "Home", {215, 170}, colors::kNeutral, ENGINE_OP(G, Home)},
    };
    // The outcome popups' words are the run's to write: they say how it ended.
    gm.Success_PopUp =
        &outcomePopup(layer, gm, "Success_PopUp", "", "", {720, 500}, successActions);
    gm.SuccessTitle = titleOf(*gm.Success_PopUp);
    gm.SuccessText = &popupMessage(*gm.Success_PopUp, "Message", "", {640, 60});
    gm.SuccessText->gameObject().getComponent<engine::RectTransform>()->place({0, -135}, {640, 60});
    buildWinSummary(*gm.Success_PopUp);
    const PopupAction failedActions[] = {
        {"Restart_button", "Restart", {-110, 120}, colors::kGo, ENGINE_OP(G, Restart)},
        {"FailedHome_button", "Home", {110, 120}, colors::kNeutral, ENGINE_OP(G, Home)},
    };
    gm.Failed_PopUp = &outcomePopup(layer, gm, "Failed_PopUp", "", "", {640, 400}, failedActions);
    gm.FailedTitle = titleOf(*gm.Failed_PopUp);
    gm.FailedText = &popupMessage(*gm.Failed_PopUp, "Message", "", {560, 140});

    auto& skip = ui::popup(layer, "SkipLevel_PopUp", "Stuck on this fare?", {640, 400});
    gm.SkipLevelText = &popupMessage(skip, "Message", "", {560, 140});
    // One press: the skip's reward context and its video, then the level's own record of it.
    auto& watch = popupButton(skip, "Watch_button", "Watch", {-110, 120}, colors::kAccent);
    watch.bind(skip.addComponent<game::watchvideo>(), ENGINE_OP(game::watchvideo, watchVideo));
    watch.bind(gm, ENGINE_OP(GameManager, watch));
    popupButton(skip, "SkipCancel_button", "No thanks", {110, 120}, colors::kNeutral)
        .bind(gm, ENGINE_OP(GameManager, skiplevelcancel));
    gm.SkipLevel_PopUp = &skip;

    const PopupAction unlockedActions[] = {
        {"UnlockedOk_button", "Great", {0, 120}, colors::kGo, ENGINE_OP(G, unlockedok)},
    };
    gm.Unlocked_PopUp =
        &outcomePopup(layer, gm, "Unlocked_PopUp", "New car unlocked!",
                      "A new cab is waiting for you in the garage.", {640, 400}, unlockedActions);
    // The five-star prompt after a won level; "Later" goes on as Next does.
    const PopupAction rateActions[] = {
        {"RateNext_button", "Later", {180, 130}, colors::kNeutral, ENGINE_OP(G, next)},
    };
    auto& rate =
        outcomePopup(layer, gm, "RateUs_PopUp", "Enjoying Curbside?", "", {660, 420}, rateActions);
    const RatingPromptView prompt = buildRatingPrompt(ui::cardOf(rate), gm.ratingPrompt);
    for (size_t i = 0; i < prompt.stars.size(); ++i) {
        prompt.stars[i]->bind(gm, ENGINE_OP(GameManager, StarsSelection), static_cast<int>(i) + 1);
    }
    prompt.rate->bind(gm, ENGINE_OP(GameManager, RateUs));
    prompt.comment->bind(gm, ENGINE_OP(GameManager, SendEmail));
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
        .bind(gm, ENGINE_OP(GameManager, offCanvasother));
    popupButton(carPanel, "BuyCarNo_button", "Not now", {110, 150}, colors::kNeutral)
        .bind(gm, ENGINE_OP(GameManager, buycarNo));
    gm.Carpanel = &carPanel;
}

void buildTutorial(engine::Scene& scene, GameManager& gm, game::Tutorials& tutorials) {
    auto& layer = ui::canvas(scene, "TutorialCanvas", 30);
    auto& panel = ui::panel(layer, "tutorialPanel", {0, 0}, {1280, 720}, colors::kShade, "");
    panel.getComponent<engine::RectTransform>()->stretch();
    const char* pages[][2] = {
        {"Drive",
         "Hold ▲ to drive, ▼ to brake or reverse and ◀ or ▶ to steer, or use the arrow keys "
         "(or WASD). Space is the handbrake; R (or ↺) sets a stuck cab back in its lane."},
        {"Follow the arrow",
         "The green arrow above your cab and the dotted line on the map lead to the passenger, "
         "then to the finish."},
        {"Clock and fuel",
         "Deliver the fare before the time runs out. When fuel runs low the map shows the way to "
         "a fuel stop: stop under its canopy and press Refuel."},
    };
    for (const auto& [title, body] : pages) {
        auto& page = ui::panel(panel, title, {0, 0}, {720, 380}, colors::kCard);
        auto& heading = ui::label(page, "Title", title, {0, -130}, {660, 56}, 40);
        heading.color = colors::kAccent;
        heading.bold = true;
        ui::label(page, "Body", body, {0, -10}, {640, 160}, 28);
        ui::button(page, "Ok", "OK", {-120, 130}, {200, 70}, colors::kGo)
            .bind(tutorials, ENGINE_OP(game::Tutorials, tutorialOk));
        ui::button(page, "Skip", "Skip", {120, 130}, {200, 70}, colors::kNeutral)
            .bind(tutorials, ENGINE_OP(game::Tutorials, skipTutorial));
        page.setActive(false);
    }
    panel.setActive(false);
    tutorials.tutorialPanel = &panel;
    tutorials.gm = &gm;
}

}  // namespace scenes::level_scene
