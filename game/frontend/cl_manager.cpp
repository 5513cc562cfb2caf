#include "game/frontend/cl_manager.h"

#include "engine/anim/animator.h"
#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/ads/mediation_manager.h"
#include "game/frontend/screen_ui.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {
namespace {

constexpr float kTouchVolume = 1.0f;
// Above this every level is open and there is nothing left to skip to.
constexpr int kLastSkippableQuest = 8;

// A button shows the picture and colour of `source`.
void showImage(engine::GameObject& button, const engine::Image& source) {
    if (auto* image = button.getComponent<engine::Image>()) {
        image->sprite = source.sprite;
        image->color = source.color;
    }
}

}  // namespace

bool CLManager::isOpen(int index) const {
    return index <= SavedState::of(world()).getInt(keys::kSavedQuest);
}

void CLManager::awake() {
    // Switched off before it wakes, so that the music does not start for a frame first.
    if (SavedState::of(world()).hasKey(keys::kNoMusic)) {
        if (auto* music = gameObject().getComponent<engine::AudioSource>()) {
            music->setEnabled(false);
        }
    }
}

void CLManager::start() {
    const SavedState saved = SavedState::of(world());
    const int quest = saved.getInt(keys::kSavedQuest);
    engine::GameObject* buttons = container.get();
    if (quest > kLastSkippableQuest) screen::show(skiplvl, false);
    if (!saved.hasKey(keys::kOnBoardLevelSelection)) {
        screen::show(OnBoard, true);
        // The help points at the first level itself; its button waits until the help is closed.
        if (buttons && buttons->childCount() > 0) buttons->child(0)->setActive(false);
    }
    level = saved.getInt(levelKey);
    // After the last level "Level" is one past the last button: no button is pointed out.
    if (buttons && level >= 0 && static_cast<size_t>(level) < buttons->childCount()) {
        engine::GameObject& next = *buttons->child(static_cast<size_t>(level));
        if (auto* pulse = next.getComponent<engine::Animator>()) pulse->setEnabled(true);
        if (engine::GameObject* arrow = next.findChild("Pointer")) arrow->setActive(true);
    }
    for (size_t i = 0; buttons && i < buttons->childCount(); ++i) {
        engine::GameObject& button = *buttons->child(i);
        const bool open = static_cast<int>(i) <= quest;
        if (open && i < levelIcons.size()) {
            if (const engine::Image* icon = levelIcons[i].get()) showImage(button, *icon);
        } else if (!open) {
            if (const engine::Image* lock = lockImage.get()) showImage(button, *lock);
        }
        if (engine::GameObject* padlock = button.findChild("Lock")) padlock->setActive(!open);
    }
    if (MediationManager* mediation = MediationManager::Instance.get()) mediation->ShowTopBanner();
}

void CLManager::update() {
    const auto* application = world().system<engine::Application>();
    const auto* input = world().system<engine::Input>();
    if (application && input && application->platform() == engine::RuntimePlatform::Android &&
        input->held(engine::Key::Escape)) {
        world().loadScene("inapppurchase");
    }
}

void CLManager::playClick() {
    screen::playClick(AudioSrc, sound_touch, kTouchVolume);
}

void CLManager::setLevel(int selectedLevel) {
    playClick();
    if (!isOpen(selectedLevel)) {
        engine::log().info("levels", "Level locked");
        return;
    }
    const engine::GameObject* buttons = container.get();
    if (selectedLevel < 0 ||
        (buttons && static_cast<size_t>(selectedLevel) >= buttons->childCount())) {
        // Not a level at all; the level scene would set nothing up for it.
        engine::log().info("levels", "No level " + std::to_string(selectedLevel));
        return;
    }
    SavedState::of(world()).setInt(levelKey, selectedLevel);
    world().loadScene("Loading");
}

void CLManager::watchVideo() {
    playClick();
    SavedState::of(world()).setInt(keys::kSkipLevelVideo, 1);
    if (MediationManager* mediation = MediationManager::Instance.get())
        mediation->ShowRewardedVideo();
}

void CLManager::Back() {
    playClick();
    world().loadScene("inapppurchase");
}

void CLManager::OnBoardOk() {
    SavedState::of(world()).setInt(keys::kOnBoardLevelSelection, 1);
}

}  // namespace game
