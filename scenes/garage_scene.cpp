/*
 * Builds the garage scene as a tree of objects and hands the gameplay controller references to the
 * parts it switches at run time. The showroom and its turning stand come first, because the car
 * models are created as children of the stand. The controller is added before the interface, since
 * the builders bind buttons to its operations and fill its fields. The start state is set here
 * too: the mode choice is shown, the browser and dialogs are hidden, and car 0 appears as
 * selected, owned and ready to play. Cars, names and tabs are all stored in the order of
 * content::kCars, so one index serves them all.
 */
#include "scenes/garage_scene.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/primitive.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "game/frontend/gameplay.h"
#include "game/frontend/screen_pace.h"
#include "game/guidance/rotate.h"
#include "scenes/ad_managers.h"
#include "scenes/content/cars.h"
#include "scenes/front_end_look.h"
#include "scenes/player_car.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

using engine::MeshShape;
namespace colors = ui::colors;

// The showroom: a dark floor and wall, ceiling lamps over the stand, and the stand itself, a
// turning disc with a glowing rim on which the shown car stands.
engine::GameObject& buildShowroom(engine::Scene& scene) {
    auto& room = scene.createObject("Showroom");
    // The box is centred half its thickness below zero: -0.05 + 0.1 / 2 = 0, so the floor's
    // surface lies at height 0 and the other heights can be read from there.
    engine::addPrimitive(room, "Floor", MeshShape::Box, {0, -0.05f, 0}, {60, 0.1f, 60},
                         {0.16f, 0.17f, 0.20f, 1});
    engine::addPrimitive(room, "Wall", MeshShape::Box, {0, 6, -12}, {60, 12, 0.4f},
                         {0.20f, 0.22f, 0.28f, 1});
    // The pillars leave out the middle, between -7 and 7, so that none stands directly behind the
    // car.
    for (float x : {-14.0f, -7.0f, 7.0f, 14.0f}) {
        engine::addPrimitive(room, "Pillar", MeshShape::Box, {x, 6, -11.6f}, {0.8f, 12, 0.6f},
                             {0.28f, 0.30f, 0.36f, 1});
    }
    // The wall's front face is at -12 + 0.4 / 2 = -11.8, and the stripe reaches from -11.8 to
    // -11.6, so it lies on the wall without sinking into it. The pillars come forward to -11.3 and
    // therefore interrupt it.
    engine::addPrimitive(room, "Stripe", MeshShape::Box, {0, 0.8f, -11.7f}, {60, 0.25f, 0.2f},
                         colors::kAccent);
    for (float x : {-3.0f, 0.0f, 3.0f}) {
        engine::addPrimitive(room, "Lamp", MeshShape::Box, {x, 7.5f, -1.0f}, {1.6f, 0.15f, 0.6f},
                             {1.6f, 1.55f, 1.3f, 1});
    }
    engine::addPrimitive(room, "Plinth", MeshShape::Cylinder, {0, 0.12f, 0}, {7.6f, 0.24f, 7.6f},
                         colors::kInk);
    // The rim is what shows of this disc past the stand's top: (7.2 - 6.6) / 2 = 0.3 all round.
    // Widening the top to 7.2 would hide it from above.
    engine::addPrimitive(room, "Glow", MeshShape::Cylinder, {0, 0.26f, 0}, {7.2f, 0.06f, 7.2f},
                         {1.6f, 1.25f, 0.35f, 1});

    // The stand is a separate object from the room because the rotation acts on the whole object:
    // its top, its studs and the car models added later turn together, while the plinth and the
    // glow stay still.
    auto& stand = scene.createObject("Stand");
    auto& turning = stand.addComponent<game::rotate>();
    turning.y = 1;
    turning.rotatespeed = 24.0f;
    engine::addPrimitive(stand, "Top", MeshShape::Cylinder, {0, 0.3f, 0}, {6.6f, 0.1f, 6.6f},
                         {0.55f, 0.58f, 0.64f, 1});
    // The step 0.785 is about a quarter of pi, so eight studs close the circle: stud 2 is at 1.57
    // radians, which puts it near (0, 3), and stud 7 ends one step short of stud 0. A different
    // number of studs needs a different step.
    for (float i = 0.0f; i < 8.0f; i += 1.0f) {
        // Studs round the rim show that the stand turns even under a car seen end on.
        engine::addPrimitive(
            stand, "Stud", MeshShape::Cylinder,
            glm::vec3{3.0f * std::cos(i * 0.785f), 0.36f, 3.0f * std::sin(i * 0.785f)},
            {0.3f, 0.04f, 0.3f}, colors::kAccent);
    }
    return stand;
}

void buildCamera(engine::Scene& scene) {
    auto& camera = scene.createObject("MainCamera");
    camera.setTag("MainCamera");
    auto& view = camera.addComponent<engine::Camera>();
    view.fieldOfView = 40.0f;
    view.clearColor = {0.06f, 0.07f, 0.10f, 1};
    camera.transform().setPosition({0, 3.0f, 10.0f});
    // The direction is worked out from where the camera is, so the position has to be set first.
    // From height 3 to height 1 over a distance of 10 the camera looks down by about 11 degrees.
    camera.transform().lookAt({0, 1.0f, 0});
    auto& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({45.0f, 200.0f, 0.0f});
    auto& light = sun.addComponent<engine::Light>();
    light.intensity = 1.1f;
    light.ambient = {0.42f, 0.42f, 0.48f};
}

engine::Button& bigChoice(engine::GameObject& parent, const std::string& name,
                          const std::string& title, const std::string& line, glm::vec2 position,
                          glm::vec4 color) {
    auto& button = ui::button(parent, name, title, position, {340, 260}, color);
    auto& caption = *button.gameObject().findChild("Label");
    caption.getComponent<engine::RectTransform>()->place({0, -40}, {320, 60});
    caption.getComponent<engine::Text>()->fontSize = 38;
    ui::label(button.gameObject(), "Line", line, {0, 40}, {300, 80}, 24).color = colors::kInk;
    return button;
}

void buildModeChoice(engine::GameObject& canvas, game::gameplay& garage) {
    auto& panel = ui::box(canvas, "StoryModepanel", {0, 0}, {1280, 720});
    garage.StoryModepanel = &panel;
    auto& title = ui::label(panel, "Title", "How do you want to drive?", {0, -230}, {900, 70}, 44);
    title.bold = true;
    auto& level = bigChoice(panel, "LevelMode_button", "LEVEL MODE", "Ten fares across the city",
                            {-400, 40}, colors::kGo);
    // One press does two things: it calls inApp on the controller and switches the browser's back
    // button on. The second binding needs garage.back, which buildBrowser sets. If this panel were
    // built first, the check below would skip the binding without any error and the press would
    // leave the back button hidden.
    level.bind(garage, ENGINE_OP(game::gameplay, inApp));
    // The browser's way back to this choice appears with the browser.
    if (engine::GameObject* back = garage.back.get()) level.bindSetActive(*back, true);
    auto& story = bigChoice(panel, "StoryMode_button", "STORY MODE",
                            "A driver's story in five rides", {400, 40}, colors::kAccent);
    story.bind(garage, ENGINE_OP(game::gameplay, storyMode));
    ui::button(panel, "MainMenu_button", "\u25C0 Menu", {-500, 270}, {220, 80}, colors::kNeutral)
        .bind(garage, ENGINE_OP(game::gameplay, backTomainMenu));
    ui::button(panel, "MoreGames_button", "More games", {500, 270}, {220, 80}, colors::kNeutral)
        .bind(garage, ENGINE_OP(game::gameplay, PromoGame));
}

void buildBrowser(engine::GameObject& canvas, game::gameplay& garage) {
    auto& panel = ui::box(canvas, "MainPanel", {0, 0}, {1280, 720});
    garage.MainPanel = &panel;
    panel.setActive(false);  // the garage opens on the choice of mode

    auto& name = ui::label(panel, "carname", content::kCars[0].name, {0, -235}, {600, 60}, 42);
    name.bold = true;
    garage.carname = &name;
    // The names are added in the order of kCars, so carNames[i] belongs to the same car as
    // bikes[i] and carTabs[i]. Sorting or filtering one of these lists alone would show the wrong
    // name for a car.
    for (const auto& car : content::kCars) garage.carNames.emplace_back(car.name);

    auto& back =
        ui::button(panel, "back", "\u25C0 Back", {-530, -265}, {180, 70}, colors::kNeutral);
    back.bind(garage, ENGINE_OP(game::gameplay, Back));
    garage.back = &back.gameObject();
    back.gameObject().setActive(false);

    // Price and hint on a card at the left.
    auto& prices = ui::panel(panel, "prices", {-430, 20}, {340, 260}, colors::kCard);
    // The card starts hidden because car 0 is free and has no price to show. What is placed inside
    // it, including the hint, is shown and hidden along with it.
    garage.prices = &prices;
    prices.setActive(false);
    ui::label(prices, "PriceTitle", "PRICE", {0, -100}, {300, 40}, 24).color = colors::kAccent;
    ui::panel(prices, "CoinIcon", {-115, -52}, {44, 44}, colors::kAccent, "coin_icon")
        .getComponent<engine::Image>()
        ->raycastTarget = false;
    // The text is left empty here and the controller receives the label, so no price from kCars is
    // written at build time.
    auto& price = ui::label(prices, "carprice", "", {25, -52}, {200, 56}, 40,
                            engine::TextAlignment::MiddleLeft);
    price.bold = true;
    garage.carprice = &price;
    ui::label(prices, "Or", "or", {0, 2}, {300, 40}, 22).color = {0.7f, 0.72f, 0.78f, 1};
    auto& unlock = ui::button(prices, "UnlockVideo_button", "\u25B6 Unlock by video", {0, 60},
                              {290, 70}, colors::kNeutral);
    unlock.gameObject().findChild("Label")->getComponent<engine::Text>()->fontSize = 24;
    unlock.bind(garage, ENGINE_OP(game::gameplay, unlockWithVideo));
    // The hint runs along the foot of the stand, where a line of its length fits.
    ui::panel(prices, "HintBar", {430, 168}, {980, 44}, colors::kShade)
        .getComponent<engine::Image>()
        ->raycastTarget = false;
    // Positions count from the parent's centre. The card is at (-430, 20), so (430, 168) comes out
    // at (0, 188), in the middle of the screen. Moving the card means changing this offset and the
    // bar's by the opposite amount.
    auto& hint = ui::label(prices, "unlocktext", "", {430, 168}, {1100, 40}, 24);
    hint.color = {0.92f, 0.93f, 0.97f, 1};
    garage.unlocktext = &hint;

    // The lock over a locked car.
    auto& locked = ui::box(panel, "LockedBike", {0, -168}, {220, 96});
    garage.LockedBike = &locked;
    ui::panel(locked, "Badge", {0, 0}, {220, 90}, {0.0f, 0.0f, 0.0f, 0.6f});
    buildPadlock(locked, {-62, 0}, 66, colors::kStop, {0.0f, 0.0f, 0.0f, 1.0f});
    auto& lockedText = ui::label(locked, "LockedText", "LOCKED", {36, 0}, {130, 50}, 28);
    lockedText.bold = true;
    lockedText.color = colors::kStop;
    locked.setActive(false);

    // This button and the play button below have the same place and size, so just one of them
    // should be active at a time. Whoever switches one on has to switch the other off.
    auto& buy = ui::button(panel, "buy", "BUY", {430, 40}, {300, 100}, colors::kAccent);
    buy.bind(garage, ENGINE_OP(game::gameplay, bikeselect));
    buy.gameObject().findChild("Label")->getComponent<engine::Text>()->color = colors::kInk;
    garage.buy = &buy;
    buy.gameObject().setActive(false);  // car 0 is shown first, and it is free
    auto& play = ui::button(panel, "play", "PLAY \u25B6", {430, 40}, {300, 100}, colors::kGo);
    play.bind(garage, ENGINE_OP(game::gameplay, playlevel));
    garage.play = &play;

    // A hint that goes for good once the player has looked further along.
    // On a dark bar of its own: it lies partly over the pale stand.
    auto& next = ui::panel(panel, "next", {430, 125}, {260, 40}, colors::kShade, "");
    next.getComponent<engine::Image>()->raycastTarget = false;
    ui::label(next, "Words", "Tap a car below \u25BC", {0, 0}, {260, 40}, 24).color = {0.85f, 0.88f,
                                                                                       0.95f, 1};
    garage.next = &next;

    for (size_t i = 0; i < content::kCars.size(); ++i) {
        // Counting from 3 centres a row of seven: tab 0 is at -516, tab 3 at 0 and tab 6 at 516.
        // Tabs are 162 wide on a step of 172, which leaves a gap of 10. With another number of
        // cars the 3 has to become (count - 1) / 2.
        const float x = (static_cast<float>(i) - 3.0f) * 172.0f;
        auto& tab = ui::button(panel, "Car[" + std::to_string(i) + "]", content::kCars[i].name,
                               {x, 270}, {162, 76}, colors::kNeutral);
        tab.gameObject().findChild("Label")->getComponent<engine::Text>()->fontSize = 19;
        // The strip lies over the button, so it must not take the pointer itself, or a tap on it
        // might not reach the tab. The marker and the tick below are treated the same way.
        ui::panel(tab.gameObject(), "Paint", {0, 26}, {120, 10}, content::kCars[i].paint)
            .getComponent<engine::Image>()
            ->raycastTarget = false;
        // The index is bound as an argument, so the tabs share one handler and tab 4 calls
        // nextteam with 4.
        tab.bind(garage, ENGINE_OP(game::gameplay, nextteam), static_cast<int>(i));
        auto& selected =
            ui::panel(tab.gameObject(), "Selected", {0, -44}, {162, 8}, colors::kAccent, "");
        selected.getComponent<engine::Image>()->raycastTarget = false;
        selected.setActive(i == 0);
        // A green tick in the corner of the tab of every car the player owns.
        auto& owned = ui::panel(tab.gameObject(), "Owned", {64, -22}, {30, 30}, colors::kGo, "");
        owned.getComponent<engine::Image>()->raycastTarget = false;
        ui::label(owned, "Tick", "\u2713", {0, 0}, {30, 30}, 22).bold = true;
        owned.setActive(i == 0);
        // Just the tab is stored. The "Selected" and "Owned" marks have no field of their own and
        // are reached through it, so their names and their place under the tab matter.
        garage.carTabs.emplace_back(&tab.gameObject());
    }
}

// Makes a dialog on a canvas of its own and passes its card back through the last parameter, so
// the caller can add text and buttons. The returned canvas component starts disabled, and enabling
// it is what shows the dialog.
engine::Canvas& modalCanvas(engine::Scene& scene, const std::string& name, const std::string& title,
                            engine::GameObject*& card) {
    auto& canvas = ui::canvas(scene, name, 10);
    auto& shade = ui::popup(canvas, "PopUp", title, {620, 360});
    shade.setActive(true);  // the canvas's switch shows and hides it
    card = &ui::cardOf(shade);
    auto& component = *canvas.getComponent<engine::Canvas>();
    component.setEnabled(false);
    return component;
}

void buildModals(engine::Scene& scene, game::gameplay& garage) {
    // This one pointer is reused: each call of modalCanvas points it at the new dialog's card. The
    // contents of a dialog therefore have to be added before the next call, or they would land on
    // the wrong card.
    engine::GameObject* card = nullptr;
    garage.buycar = &modalCanvas(scene, "buycar", "Buy this car?", card);
    garage.buytext = &ui::label(*card, "Question", "", {0, -20}, {560, 80}, 28);
    ui::button(*card, "Yes_button", "YES, BUY", {-140, 110}, {240, 84}, colors::kGo)
        .bind(garage, ENGINE_OP(game::gameplay, BUYCAR));
    ui::button(*card, "No_button", "NO", {140, 110}, {240, 84}, colors::kStop)
        .bind(garage, ENGINE_OP(game::gameplay, DNTBUYCAR));

    garage.notEnoughscr = &modalCanvas(scene, "notEnoughscr", "Not enough coins", card);
    // The amount is plain text here and again on the button below, while the coins themselves are
    // a matter for the watchVideo handler. A change of the reward has to be carried into both
    // texts.
    ui::label(*card, "Offer", "Watch a short video for 100 coins?", {0, -20}, {560, 80}, 28);
    ui::button(*card, "Watch_button", "\u25B6 +100", {-140, 110}, {240, 84}, colors::kGo)
        .bind(garage, ENGINE_OP(game::gameplay, watchVideo));
    ui::button(*card, "OK_button", "OK", {140, 110}, {240, 84}, colors::kNeutral)
        .bind(garage, ENGINE_OP(game::gameplay, OK));

    garage.popup = &modalCanvas(scene, "popup", "Unlocked!", card);
    ui::label(*card, "Message", "The car is yours. Enjoy the ride!", {0, -20}, {560, 80}, 28);
    ui::button(*card, "PopupOK_button", "OK", {0, 110}, {240, 84}, colors::kGo)
        .bind(garage, ENGINE_OP(game::gameplay, popupok));
}

void buildOnboarding(engine::Scene& scene, game::gameplay& garage) {
    garage.OnBoard = &ui::onboarding(scene, "Welcome to the garage",
                                     "Choose Level mode to pick your car.\nLocked cars are "
                                     "bought with the coins you earn on the road.",
                                     "GOT IT", garage, ENGINE_OP(game::gameplay, OnBoardOk))
                          .popup;
}

}  // namespace

void buildGarageScene(engine::Scene& scene) {
    buildAdManagers(scene);
    buildCamera(scene);
    auto& stand = buildShowroom(scene);

    auto& controller = scene.createObject("gameplay");
    auto& music = controller.addComponent<engine::AudioSource>();
    music.clip = engine::makeClip("garage_music", 24.0f);
    music.loop = true;
    music.playOnAwake = true;
    music.setVolume(0.35f);
    auto& garage = controller.addComponent<game::gameplay>();
    // The stand turns slowly: the room is drawn again once it has turned by a few pixels.
    auto& pace = controller.addComponent<game::ScreenPace>();
    pace.framesPerSecond = 20;
    pace.sceneRedrawStep = 12.0f;
    garage.sound_touch = engine::makeClip("touch", 0.15f);
    garage.promoStoreId = "com.curbside.harbourrun";
    // The click sounds get a source separate from the music's, so the music's loop and its volume
    // of 0.35 do not apply to them.
    auto& clicks = scene.createObject("AudioSrc");
    clicks.addComponent<engine::AudioSource>();
    garage.AudioSrc = &clicks;

    for (size_t i = 0; i < content::kCars.size(); ++i) {
        auto& model = stand.createChild("bikes[" + std::to_string(i) + "]");
        // The stand's top is 0.1 thick and centred at 0.3, so its surface is at 0.35, where the
        // models are placed. If the stand's height changes, this has to follow, or the cars sink
        // in or float.
        model.transform().setLocalPosition({0, 0.35f, 0});
        buildCarLooks(model, content::kCars[i]);
        model.setActive(i == 0);  // car 0 is shown as the free car
        garage.bikes.emplace_back(&model);
    }

    auto& canvas = ui::canvas(scene, "maincanvas", 0);
    garage.maincanvas = canvas.getComponent<engine::Canvas>();
    // The counter hangs on the canvas itself rather than on one of the two panels, so switching
    // between the mode choice and the browser does not hide it.
    garage.score = &buildCoinCounter(canvas);
    buildBrowser(canvas, garage);
    buildModeChoice(canvas, garage);
    buildModals(scene, garage);
    buildOnboarding(scene, garage);
}

}  // namespace scenes
