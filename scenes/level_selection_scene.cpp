/*
 * Builds the level selection screen and hands the parts that change later to one CLManager, which
 * takes the presses on the level, skip, back and help buttons. The manager is made before the
 * canvas, because the builders fill its fields and bind buttons to it as they go. Pictures and
 * buttons share level indexes counted from 0, while names and labels count from 1. The help is
 * built last, since it looks up the first level's button in the container that the button builder
 * stores.
 */
#include "scenes/level_selection_scene.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "engine/ui/animator_looks.h"
#include "game/frontend/cl_manager.h"
#include "game/frontend/screen_pace.h"
#include "game/state/save_keys.h"
#include "scenes/ad_managers.h"
#include "scenes/front_end_look.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

namespace colors = ui::colors;
// Sizes the colour table, the pictures and the buttons together. Raising it also takes a new
// colour, since missing entries become zeros and so fully transparent, one more level_N sprite,
// and room: an eleventh button would be centred at (-430, 320), below the board's bottom edge at
// 240 and over the Garage button.
constexpr int kLevels = 10;
constexpr glm::vec2 kButtonSize{190, 170};

// Each open level has its own colour, warming from the first fares to the last.
constexpr std::array<glm::vec4, kLevels> kLevelColors{{
    {0.20f, 0.72f, 0.35f, 1},
    {0.16f, 0.66f, 0.55f, 1},
    {0.15f, 0.58f, 0.78f, 1},
    {0.22f, 0.45f, 0.85f, 1},
    {0.42f, 0.36f, 0.85f, 1},
    {0.62f, 0.32f, 0.80f, 1},
    {0.82f, 0.30f, 0.62f, 1},
    {0.90f, 0.36f, 0.36f, 1},
    {0.95f, 0.52f, 0.18f, 1},
    {0.98f, 0.70f, 0.10f, 1},
}};

// Centre of a button in rows of five, measured from the container's centre with y growing
// downwards. Index 7 is column 2, row 1, so (0, 120). Steps of 215 and 200 leave gaps of 25 and 30
// between buttons of 190 by 170.
glm::vec2 buttonPosition(int index) {
    const int column = index % 5;
    const int row = index / 5;
    return {(static_cast<float>(column) - 2.0f) * 215.0f, static_cast<float>(row) * 200.0f - 80.0f};
}

void buildPictures(engine::GameObject& canvas, game::CLManager& levels) {
    // The pictures the buttons take theirs from; never drawn themselves.
    auto& pictures = canvas.createChild("Pictures");
    for (int i = 0; i < kLevels; ++i) {
        auto& icon = pictures.createChild("levelIcons[" + std::to_string(i) + "]");
        auto& image = icon.addComponent<engine::Image>();
        image.sprite = "level_" + std::to_string(i + 1);
        image.color = kLevelColors[static_cast<size_t>(i)];
        // Added in level order, so that entry i is the picture for the button bound to index i.
        levels.levelIcons.emplace_back(&image);
    }
    auto& lock = pictures.createChild("lockImage").addComponent<engine::Image>();
    lock.sprite = "level_locked";
    lock.color = {0.27f, 0.29f, 0.33f, 1};
    levels.lockImage = &lock;
    // Switching off the parent hides all its pictures at once; the manager still refers to the
    // images, so the objects must stay in the scene.
    pictures.setActive(false);
}

void buildButtons(engine::GameObject& canvas, game::CLManager& levels) {
    auto& container = ui::box(canvas, "container", {0, 0}, {1280, 720});
    levels.container = &container;
    for (int i = 0; i < kLevels; ++i) {
        auto& button = ui::button(container, "Level" + std::to_string(i + 1), std::to_string(i + 1),
                                  buttonPosition(i), kButtonSize, colors::kNeutral);
        auto& number = *button.gameObject().findChild("Label")->getComponent<engine::Text>();
        number.fontSize = 64;
        number.gameObject().getComponent<engine::RectTransform>()->place({0, -14}, {170, 100});
        ui::label(button.gameObject(), "Caption", "LEVEL", {0, 52}, {170, 36}, 22).bold = true;
        // The index starts at 0 although the label starts at 1: a press on "1" calls setLevel with
        // 0.
        button.bind(levels, ENGINE_OP(game::CLManager, setLevel), i);
        // Pulses while enabled: the selection enables it on the level to play next.
        auto& pulse = button.gameObject().addComponent<engine::Animator>();
        // Set in advance, so that enabling the animator is all it takes to start the pulse.
        pulse.setBool(engine::animator_looks::kBlink, true);
        pulse.setEnabled(false);
        auto& pointer =
            ui::label(button.gameObject(), "Pointer", "PLAY \u25BC", {0, -112}, {170, 40}, 26);
        pointer.bold = true;
        pointer.color = colors::kAccent;
        pointer.gameObject().setActive(false);
        auto& lock = ui::box(button.gameObject(), "Lock", {0, 0}, kButtonSize);
        // The veil covers the whole button, so it is kept out of raycasts; otherwise it would
        // catch the presses meant for the button beneath.
        ui::panel(lock, "Veil", {0, 0}, kButtonSize, {0.0f, 0.0f, 0.0f, 0.45f})
            .getComponent<engine::Image>()
            ->raycastTarget = false;
        buildPadlock(lock, {62, -52}, 46, {0.85f, 0.87f, 0.92f, 1}, {0.27f, 0.29f, 0.33f, 1});
        lock.setActive(false);
    }
}

void buildOnboarding(engine::Scene& scene, game::CLManager& levels) {
    const ui::Onboarding help = ui::onboarding(
        scene, "Pick a level",
        "Start with level 1.\nEvery level you win opens the next one, and a short video can "
        "open it too.",
        "LET'S GO", levels, ENGINE_OP(game::CLManager, OnBoardOk));
    // The first level's button waits behind the help; it comes back with the help's close.
    if (engine::GameObject* first = levels.container.get()->child(0))
        help.ok.bindSetActive(*first, true);
    levels.OnBoard = &help.popup;
}

}  // namespace

void buildLevelSelectionScene(engine::Scene& scene) {
    buildAdManagers(scene);
    auto& camera = scene.createObject("MainCamera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().clearColor = {0.07f, 0.09f, 0.16f, 1};

    auto& controller = scene.createObject("CLManager");
    auto& music = controller.addComponent<engine::AudioSource>();
    music.clip = engine::makeClip("menu_music", 24.0f);
    music.loop = true;
    music.playOnAwake = true;
    music.setVolume(0.35f);
    auto& levels = controller.addComponent<game::CLManager>();
    // The only motion is the pointed-out level's slow pulse, as smooth at half the frames.
    controller.addComponent<game::ScreenPace>().framesPerSecond = 30;
    levels.levelKey = std::string(game::keys::kLevel);
    levels.sound_touch = engine::makeClip("touch", 0.15f);
    // A second audio source with no clip of its own, so that the touch sound need not share the
    // source that loops the music.
    auto& clicks = scene.createObject("AudioSrc");
    clicks.addComponent<engine::AudioSource>();
    levels.AudioSrc = &clicks;

    auto& canvas = ui::canvas(scene, "LevelCanvas", 0);
    auto& backdrop = canvas.createChild("Backdrop");
    backdrop.addComponent<engine::RectTransform>().cover();  // no sky beside it on any screen
    backdrop.addComponent<engine::Image>().color = {0.06f, 0.08f, 0.14f, 1};
    ui::panel(canvas, "Board", {0, 10}, {1180, 460}, {0.12f, 0.15f, 0.24f, 1});
    auto& title = ui::label(canvas, "Title", "SELECT LEVEL", {0, -255}, {700, 70}, 46);
    title.bold = true;
    title.color = colors::kAccent;
    buildPictures(canvas, levels);
    buildButtons(canvas, levels);

    ui::button(canvas, "Back_button", "\u25C0 Garage", {-480, 300}, {240, 80}, colors::kNeutral)
        .bind(levels, ENGINE_OP(game::CLManager, Back));
    auto& skip = ui::button(canvas, "skiplvl", "\u25B6 Skip a level", {460, 300}, {280, 80},
                            colors::kAccent);
    skip.bind(levels, ENGINE_OP(game::CLManager, watchVideo));
    skip.gameObject().findChild("Label")->getComponent<engine::Text>()->color = colors::kInk;
    levels.skiplvl = &skip.gameObject();
    buildOnboarding(scene, levels);
}

}  // namespace scenes
