/*
 * Builds the main menu scene as a stack of canvases over a city camera: the menu on 10, its
 * confirmations on 20, the loading canvas on 30 and the consent on 40. The helpers create controls
 * and bind them to one mainmenu component, which is given pointers to the objects it works with.
 * The consent holds the loading canvas, which starts inactive, and the loading canvas holds the
 * menu's Canvas, which starts disabled, so the player passes through them in that order. As each
 * stage needs the next one, they are built in reverse: menu, loading, consent.
 */
#include "scenes/main_menu_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "game/frontend/loadin_bar_main_menu.h"
#include "game/frontend/mainmenu.h"
#include "game/frontend/paneloff.h"
#include "game/frontend/privacy_policy.h"
#include "game/frontend/screen_pace.h"
#include "game/frontend/turning_view.h"
#include "scenes/ad_managers.h"
#include "scenes/content/city.h"
#include "scenes/content/store_texts.h"
#include "scenes/game_logo.h"
#include "scenes/main_menu_rewards.h"
#include "scenes/rating_prompt_view.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

using game::mainmenu;
using namespace ui;

// Used by the ScreenPace that buildMainMenuScene sets up; 15 a second is one frame about every 67
// ms.
constexpr int kMenuFramesPerSecond = 15;
constexpr float kMenuRedrawStep = 8.0f;

// Places the camera from the middle of the generated town: 165 back and 70 up is about 179 from
// the centre, looking down at some 23 degrees. The same centre goes to lookAt and to TurningView,
// so the view starts out aimed at the point it turns about.
void buildCityView(engine::Scene& scene) {
    // A smaller part of town than the levels drive through: from the menu's distance it reads
    // as the same city, and a software renderer draws half the buildings in half the time.
    content::CityConfig config;
    config.blocksX = 5;
    config.blocksZ = 5;
    const content::CityLayout layout = content::generateCity(config);
    content::buildCity(scene, layout);
    const glm::vec2 middle = (layout.extentMin() + layout.extentMax()) * 0.5f;
    // The layout's extents are flat: their y is the world's z, so middle.y goes into the third
    // place.
    const glm::vec3 centre{middle.x, 0.0f, middle.y};
    auto& view = scene.createObject("MenuCamera");
    view.setTag("MainCamera");
    view.transform().setPosition(centre + glm::vec3{0.0f, 70.0f, -165.0f});
    // Must follow setPosition, since the direction to the centre depends on where the camera
    // stands.
    view.transform().lookAt(centre);
    auto& camera = view.addComponent<engine::Camera>();
    camera.fieldOfView = 50.0f;
    camera.farPlane = 1500.0f;
    auto& turning = view.addComponent<game::TurningView>();
    turning.centre = centre;
}

// Finds a button's text through the child named "Label". Neither lookup is tested for null, so the
// button passed in must have such a child with a Text on it.
engine::Text& captionOf(engine::Button& button) {
    return *button.gameObject().findChild("Label")->getComponent<engine::Text>();
}

// The menu's smaller controls, two rows under Play.
engine::Button& menuButton(engine::GameObject& parent, const std::string& name,
                           const std::string& caption, glm::vec2 at, glm::vec4 color) {
    // At steps of 220 a width of 200 leaves 20 between neighbours, and rows at 165 and 265 leave
    // 24 between them. buildMusicSwitch repeats this size by hand, so change both together.
    auto& made = button(parent, name, caption, at, {200, 76}, color);
    captionOf(made).fontSize = 26;
    return made;
}

// Asks for consent on a canvas of its own, with both answers bound to the PrivacyPolicy component
// on that canvas. Only the address of loadingCanvas is kept, so that object must outlive this one.
void buildConsent(engine::Scene& scene, engine::GameObject& loadingCanvas) {
    auto& layer = canvas(scene, "PrivacyPolicy", 40);
    auto& shade = panel(layer, "Shade", {0, 0}, {1280, 720}, {0.03f, 0.04f, 0.08f, 0.92f}, "");
    // The panel's size is that of the layout; stretching ties the shade to its canvas instead, so
    // that it also covers screens of other proportions.
    shade.getComponent<engine::RectTransform>()->stretch();
    auto& card = panel(layer, "Card", {0, 20}, {760, 460}, colors::kCard);
    auto& title = label(card, "Title", "Before you drive", {0, -180}, {700, 56}, 40);
    title.bold = true;
    title.color = colors::kAccent;
    label(card, "Text",
          "Curbside saves your progress on this device and counts which screens are used, "
          "to make the game better. Ads may be shown between fares.",
          {0, -70}, {660, 130}, 25);
    label(card, "Question", "Do you agree to our privacy policy?", {0, 40}, {660, 40}, 26).color =
        colors::kAccent;
    auto& policy = layer.addComponent<game::PrivacyPolicy>();
    policy.LoadingCanvas = &loadingCanvas;
    button(card, "Accept_button", "I agree", {-150, 150}, {260, 84}, colors::kGo)
        .bind(policy, ENGINE_OP(game::PrivacyPolicy, AcceptPolicy));
    button(card, "Refuse_button", "No, quit", {150, 150}, {260, 84}, colors::kStop)
        .bind(policy, ENGINE_OP(game::PrivacyPolicy, Exit));
}

// Prepares the screen between the consent and the menu and returns it switched off, for the
// consent to hold. The loadinBarMainMenu component gets both the bar to fill and the menu's
// canvas, which is still disabled at this point.
engine::GameObject& buildLoadingCanvas(engine::Scene& scene, engine::Canvas& menuCanvas) {
    auto& layer = canvas(scene, "LoadingCanvas", 30);
    auto& shade = panel(layer, "Shade", {0, 0}, {1280, 720}, {0.05f, 0.07f, 0.13f, 0.94f}, "");
    shade.getComponent<engine::RectTransform>()->stretch();
    buildGameLogo(layer, {0, -90}, 0.9f);
    auto& track = panel(layer, "LoadingTrack", {0, 150}, {640, 34}, {0.16f, 0.19f, 0.27f, 1});
    // 12 smaller than the track both ways, which leaves a rim of 6 all round.
    auto& barObject = panel(track, "LoadingBar", {0, 0}, {628, 22}, colors::kAccent);
    auto& bar = *barObject.getComponent<engine::Image>();
    // The bar is revealed by fraction, not resized: at an amount of 0.5 it shows 314 of its 628
    // width. It starts at zero so that a full bar is not seen before loading has begun.
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    bar.setFillAmount(0.0f);
    label(layer, "Caption", "Warming up the engine…", {0, 200}, {640, 40}, 26);
    auto& loading = layer.addComponent<game::loadinBarMainMenu>();
    loading.loadingBar = &bar;
    loading.mainMenu = &menuCanvas;
    loading.promoPackageId = content::kPromoPackage;
    button(layer, "PromoGame_button", "More games", {0, 285}, {220, 64}, colors::kNeutral)
        .bind(loading, ENGINE_OP(game::loadinBarMainMenu, PromoGame));
    // Inactive so that it does not show through the consent's shade, which is only 92% opaque.
    layer.setActive(false);
    return layer;
}

// buildRatingPrompt lays out the controls and fills menu.ratingPrompt; this function then ties
// those controls to the menu's handlers. The opener is the main screen's "Rate us" button, which
// like Close makes its click first and then switches the popup.
void buildRatingPopup(engine::GameObject& main, mainmenu& menu, engine::Button& opener) {
    auto& popup = ui::popup(main, "RateUs_PopUp", "Enjoying Curbside?", {660, 420});
    const RatingPromptView prompt = buildRatingPrompt(cardOf(popup), menu.ratingPrompt);
    for (size_t i = 0; i < prompt.stars.size(); ++i) {
        // The handler takes a number of stars, not an index: stars[0] sends 1 and stars[4] sends
        // 5.
        prompt.stars[i]->bind(menu, ENGINE_OP(mainmenu, StarsSelection), static_cast<int>(i) + 1);
    }
    prompt.rate->bind(menu, ENGINE_OP(mainmenu, Rateus));
    prompt.comment->bind(menu, ENGINE_OP(mainmenu, SendEmail));
    // Takes the right end of the button row at y = 130, whose left part belongs to the rating
    // controls.
    auto& close = button(cardOf(popup), "RateUsClose_button", "Close", {180, 130}, {200, 76},
                         colors::kNeutral);
    close.bind(menu, ENGINE_OP(mainmenu, Play_ButtonClickSound));
    close.bindSetActive(popup, false);
    opener.bind(menu, ENGINE_OP(mainmenu, Play_ButtonClickSound));
    opener.bindSetActive(popup, true);
}

// Play starts inactive, so the button here does more than close the help: it runs OnBoardOk, hides
// the popup and then activates Play. Without the last binding a new player would depend on the
// handler alone to get the Play button.
void buildOnboarding(engine::GameObject& main, mainmenu& menu, engine::GameObject& play) {
    auto& help = ui::popup(main, "OnBoard", "Welcome, driver!", {720, 400});
    label(cardOf(help), "Text",
          "Pick up passengers across the city and get them to their stop before the clock runs "
          "out. Every fare pays coins, and coins buy new cabs in the garage.",
          {0, -20}, {640, 160}, 26);
    auto& ok =
        button(cardOf(help), "OnBoardOk_button", "Let's drive", {0, 130}, {280, 84}, colors::kGo);
    ok.bind(menu, ENGINE_OP(mainmenu, OnBoardOk));
    ok.bindSetActive(help, false);
    ok.bindSetActive(play, true);
    menu.OnBoard = &help;
}

// Two buttons share one place and take turns. Pressing the green one runs musicPrefabon, hides it
// and shows the hint; pressing the grey one runs musicPrefaboff, brings the green one back and
// removes the hint. The handler names thus follow the control that was pressed, not the state that
// results.
void buildMusicSwitch(engine::GameObject& main, mainmenu& menu, glm::vec2 at) {
    // The "off" control lies under the indicator: hiding the indicator (music off) uncovers it.
    auto& off = button(main, "MusicOff_button", "Music: off", at, {200, 76}, colors::kNeutral);
    // Made after the off button, because later siblings are drawn on top and take the press first.
    auto& on = button(main, "volume", "Music: on", at, {200, 76}, colors::kGo);
    auto& toast = panel(main, "MusicToast", {-250, 330}, {420, 50}, colors::kCard);
    label(toast, "Text", "Music can be switched back on here", {0, 0}, {400, 44}, 22);
    // The hint is only there to be read, so its panel takes no presses.
    toast.getComponent<engine::Image>()->raycastTarget = false;
    toast.addComponent<game::paneloff>();
    toast.setActive(false);
    on.bind(menu, ENGINE_OP(mainmenu, musicPrefabon));
    on.bindSetActive(on.gameObject(), false);
    // Hidden first, so that every switch-off shows the hint for its own full time.
    on.bindSetActive(toast, false);
    on.bindSetActive(toast, true);
    off.bind(menu, ENGINE_OP(mainmenu, musicPrefaboff));
    off.bindSetActive(on.gameObject(), true);
    off.bindSetActive(toast, false);
    menu.volume = &on.gameObject();
}

// Puts both questions on canvases apart from the main one, so that they lie above it. They open
// differently: the reset popup is switched by the bindings made here, while the exit screen has no
// such bindings and is left to the menu, which gets its Canvas and handles Exit, Stay and Quit.
void buildConfirmations(engine::Scene& scene, mainmenu& menu, engine::Button& resetOpener) {
    auto& resetLayer = canvas(scene, "ResetCanvas", 20);
    auto& reset = ui::popup(resetLayer, "ResetConfirm_PopUp", "Start over?", {680, 380});
    label(cardOf(reset), "Text", "Every coin, car and level you have won will be gone.", {0, -30},
          {600, 100}, 26);
    button(cardOf(reset), "ResetYes_button", "Erase all", {-150, 110}, {240, 80}, colors::kStop)
        .bind(menu, ENGINE_OP(mainmenu, Reset));
    auto& keep =
        button(cardOf(reset), "ResetNo_button", "Keep playing", {150, 110}, {240, 80}, colors::kGo);
    keep.bind(menu, ENGINE_OP(mainmenu, noreset));
    keep.bindSetActive(reset, false);
    // Bindings run in the order they are made, so resetpopup is called with the popup already
    // active.
    resetOpener.bindSetActive(reset, true);
    resetOpener.bind(menu, ENGINE_OP(mainmenu, resetpopup));

    auto& exitLayer = canvas(scene, "exitscreen", 20);
    auto& shade = panel(exitLayer, "Shade", {0, 0}, {1280, 720}, colors::kShade, "");
    shade.getComponent<engine::RectTransform>()->stretch();
    auto& card = panel(exitLayer, "Card", {0, 0}, {640, 340}, colors::kCard);
    auto& title = label(card, "Title", "Leaving so soon?", {0, -120}, {600, 56}, 38);
    title.bold = true;
    title.color = colors::kAccent;
    label(card, "Text", "Your fares and coins are saved.", {0, -40}, {600, 60}, 26);
    button(card, "ExitYes_button", "Quit", {-140, 90}, {230, 80}, colors::kStop)
        .bind(menu, ENGINE_OP(mainmenu, Exit));
    button(card, "ExitNo_button", "Stay", {140, 90}, {230, 80}, colors::kGo)
        .bind(menu, ENGINE_OP(mainmenu, noexit));
    menu.exitscreen = exitLayer.getComponent<engine::Canvas>();
}

}  // namespace

// References such as menu and main stay in use to the end while more objects are added; this works
// because the scene owns its objects and keeps them in place.
void buildMainMenuScene(engine::Scene& scene) {
    buildAdManagers(scene);
    buildCityView(scene);

    auto& controller = scene.createObject("mainmenu");
    auto& music = controller.addComponent<engine::AudioSource>();
    music.clip = engine::makeClip("menu_music", 24.0f);
    music.loop = true;
    music.playOnAwake = true;
    auto& menu = controller.addComponent<mainmenu>();
    // A menu over a slowly turning city looks the same at half the frames, and the city need
    // not be drawn again until it has turned by a few pixels.
    auto& pace = controller.addComponent<game::ScreenPace>();
    pace.framesPerSecond = kMenuFramesPerSecond;
    pace.sceneRedrawStep = kMenuRedrawStep;
    menu.sound_touch = engine::makeClip("touch", 0.15f);
    menu.promoPackageId = content::kPromoPackage;
    // Clicks get a source apart from the looping music on the controller, so that stopping the
    // music does not silence them.
    auto& clicks = scene.createObject("Audio");
    clicks.addComponent<engine::AudioSource>();
    menu.Audio = &clicks;

    // The main screen is drawn only once the loading canvas gives way to it.
    auto& main = canvas(scene, "maincanvas", 10);
    auto& mainCanvas = *main.getComponent<engine::Canvas>();
    // Only the Canvas is disabled, not its object. The rewards strip added below counts on this
    // canvas, as its parts start with the first frame it draws.
    mainCanvas.setEnabled(false);
    main.addComponent<engine::CanvasGroup>();
    menu.maincanvas = &mainCanvas;

    // A dark band behind the menu's column keeps its texts readable over the bright city.
    auto& band = panel(main, "Band", {-250, 30}, {780, 620}, {0.03f, 0.05f, 0.10f, 0.62f});
    // The band reaches from -640 to 140 about the middle, which is 0 to 780 of the 1280 layout and
    // stays clear of the rewards column at 900. Being decoration, it takes no presses.
    band.getComponent<engine::Image>()->raycastTarget = false;

    auto& title = label(main, "Title", "CURBSIDE", {-250, -165}, {760, 110}, 96);
    title.bold = true;
    title.color = colors::kAccent;
    label(main, "Subtitle", "City taxi — every fare against the clock", {-250, -95}, {760, 40}, 28);

    auto& coins = panel(main, "Coins", {-515, -268}, {210, 64}, colors::kCard);
    panel(coins, "CoinIcon", {-70, 0}, {44, 44}, colors::kAccent, "coin-icon");
    label(coins, "CoinMark", "$", {-70, 0}, {44, 44}, 28).color = colors::kInk;
    // Left-aligned so that a longer number grows away from the coin: the text starts at -40 and
    // the icon ends at -48.
    auto& balance =
        label(coins, "scoreCount", "0", {25, 0}, {130, 56}, 34, engine::TextAlignment::MiddleLeft);
    balance.bold = true;
    menu.scoreCount = &balance;

    auto& play = button(main, "Play", "PLAY", {-250, 20}, {440, 130}, colors::kGo);
    captionOf(play).fontSize = 60;
    play.bind(menu, ENGINE_OP(mainmenu, PlayLevel));
    menu.Play = &play.gameObject();
    play.gameObject().setActive(false);  // shown by the menu once its help has been seen

    // Left without an action here, like Reset below: buildRatingPopup and buildConfirmations bind
    // the two once the popups they open exist.
    auto& rate = menuButton(main, "RateUs_button", "Rate us", {-470, 165}, colors::kAccent);
    captionOf(rate).color = colors::kInk;
    // Fills the middle slot of the first row, between the buttons at -470 and -30.
    buildMusicSwitch(main, menu, {-250, 165});
    menuButton(main, "PromoGame_button", "More games", {-30, 165}, colors::kNeutral)
        .bind(menu, ENGINE_OP(mainmenu, PromoGame));
    auto& reset = menuButton(main, "Reset_button", "Reset", {-470, 265}, colors::kNeutral);
    auto& exit = menuButton(main, "Exit_button", "Exit", {-30, 265}, colors::kStop);
    exit.bind(menu, ENGINE_OP(mainmenu, ExitScreen));

    addRewardsStrip(main);  // under the menu's own popups, which must cover it
    buildRatingPopup(main, menu, rate);
    // Play must exist by now, since the help's button activates it.
    buildOnboarding(main, menu, play.gameObject());
    buildConfirmations(scene, menu, reset);

    auto& loading = buildLoadingCanvas(scene, mainCanvas);
    buildConsent(scene, loading);
}

}  // namespace scenes
