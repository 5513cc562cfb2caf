/*
 * Runs the main menu, with the save store as its memory between visits. On loading, start sets the
 * screen from saved keys, and button handlers write keys that a later start reads. Confirmations
 * share one lock: opening one makes the menu's canvas group non-interactable, and the handler that
 * closes it must lift that again. References and world systems are tested for null before use, so
 * an absent one skips only its own step.
 */
#include "game/frontend/mainmenu.h"

#include "engine/app/application.h"
#include "engine/audio/audio_system.h"
#include "engine/core/frame_clock.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/storage/save_store.h"
#include "game/ads/mediation_manager.h"
#include "game/rating/store_links.h"
#include "game/state/save_keys.h"
#include "kits/analytics/analytics.h"

namespace game {

void mainmenu::start() {
    // The time scale outlives a scene, and PlayDelay waits in game time: a scale of 0 left by a
    // paused level would hold Play back.
    world().time().setTimeScale(1.0f);
    if (auto* menu = maincanvas.get()) menu->gameObject().setActive(true);
    if (auto* play = Play.get()) play->setActive(false);
    if (auto* source = music()) source->setVolume(1.0f);
    if (auto* app = world().system<engine::Application>()) {
        app->setOrientation(engine::ScreenOrientation::LandscapeLeft);
    }
    if (auto* exit = exitscreen.get()) {
        exit->setEnabled(false);
        exit->gameObject().setActive(false);
    }
    auto* store = world().system<engine::SaveStore>();
    // The key's presence counts, not its value. Without the key, or without a store, the help
    // opens and Play stays hidden, because PlayDelay is not started.
    if (store && store->hasKey(keys::kOnBoardMainMenu)) {
        startSequence(PlayDelay());
    } else if (auto* help = OnBoard.get()) {
        help->setActive(true);
    }
    // Again presence alone decides: a saved kNoMusic means silence, so turning music on deletes
    // the key rather than storing 0.
    if (store && store->hasKey(keys::kNoMusic)) {
        if (auto* source = music()) source->setEnabled(false);
        if (auto* indicator = volume.get()) indicator->setActive(false);
    }
    if (MediationManager::Instance) MediationManager::Instance->ShowTopBanner();
}

void mainmenu::update() {
    auto* text = scoreCount.get();
    // The balance is read from the store each frame, so a change to the saved total shows without
    // any call to this class.
    auto* store = world().system<engine::SaveStore>();
    if (text && store) text->text = std::to_string(store->getInt(keys::kTotalScore));
}

engine::TimedSequence mainmenu::PlayDelay() {
    co_await engine::seconds(1.0f);
    if (auto* play = Play.get()) play->setActive(true);
}

void mainmenu::PlayLevel() {
    touchSound();
    world().loadScene("inapppurchase");
    logEvent("Game_Play");
}

void mainmenu::Play_ButtonClickSound() {
    touchSound();
}

void mainmenu::resetpopup() {
    setMenuInteractable(false);
}

void mainmenu::noreset() {
    touchSound();
    setMenuInteractable(true);
}

void mainmenu::Reset() {
    // This wipes more than the coins: the privacy consent, the help mark and the music choice live
    // in the same store. The scene is then loaded again so that awake and start run against the
    // empty save.
    if (auto* store = world().system<engine::SaveStore>()) store->deleteAll();
    noreset();
    logEvent("Game_Reset");
    world().loadScene("MainMenu");
}

void mainmenu::ExitScreen() {
    touchSound();
    if (auto* exit = exitscreen.get()) {
        exit->gameObject().setActive(true);
        setMenuInteractable(false);
        exit->setEnabled(true);
    } else {
        setMenuInteractable(false);
    }
    // Whoever reaches the exit question gets music in every scene from now on, even if they
    // stay: the menu itself stays as it is until it loads again.
    if (auto* store = world().system<engine::SaveStore>()) store->deleteKey(keys::kNoMusic);
    if (MediationManager::Instance) MediationManager::Instance->ShowInterstitial();
}

void mainmenu::noexit() {
    touchSound();
    setMenuInteractable(true);
    // Only the canvas is disabled here and its object stays active, whereas start turns both off.
    // ExitScreen therefore sets both on, which works from either state.
    if (auto* exit = exitscreen.get()) exit->setEnabled(false);
}

void mainmenu::Exit() {
    touchSound();
    logEvent("Game_Exit");
    if (auto* app = world().system<engine::Application>()) app->quit();
}

void mainmenu::enableplaybtn() {
    auto* store = world().system<engine::SaveStore>();
    if (!store) return;
    // The old value is used before 1 is written. With 0 saved, this call hides Play and the next
    // one shows it; writing first would show it at once.
    if (auto* play = Play.get()) play->setActive(store->getInt(keys::kPlay) != 0);
    store->setInt(keys::kPlay, 1);
}

void mainmenu::musicPrefabon() {
    touchSound();
    if (auto* store = world().system<engine::SaveStore>()) store->setInt(keys::kNoMusic, 1);
    if (auto* source = music()) source->setEnabled(false);
}

void mainmenu::musicPrefaboff() {
    if (auto* store = world().system<engine::SaveStore>()) store->deleteKey(keys::kNoMusic);
    if (auto* source = music()) source->setEnabled(true);
    // Enabling one source does not lift a pause on the whole audio system, so that is cleared too.
    if (auto* audio = world().system<engine::AudioSystem>()) audio->setPaused(false);
}

void mainmenu::OnBoardOk() {
    // Just records the help as seen; the next start finds the key and brings Play in after a
    // second.
    if (auto* store = world().system<engine::SaveStore>()) store->setInt(keys::kOnBoardMainMenu, 1);
}

void mainmenu::Rateus() {
    touchSound();
    logEvent("Rate_Us");
    if (auto* app = world().system<engine::Application>()) app->openUrl(ratingPrompt.storeLink());
}

void mainmenu::StarsSelection(int number) {
    touchSound();
    ratingPrompt.StarsSelection(number);
}

void mainmenu::SendEmail() {
    touchSound();
    if (auto* app = world().system<engine::Application>()) {
        app->openUrl(ratingPrompt.feedbackLink());
    }
}

void mainmenu::PromoGame() {
    openPromoGame(world(), promoPackageId);
}

void mainmenu::touchSound() {
    if (auto* holder = Audio.get()) {
        if (auto* source = holder->getComponent<engine::AudioSource>()) {
            source->playOneShot(sound_touch, 1.0f);
        }
    }
}

void mainmenu::setMenuInteractable(bool interactable) {
    if (auto* menu = maincanvas.get()) {
        // The lock needs a CanvasGroup on the menu's own object; without one, the menu stays
        // usable behind a confirmation.
        if (auto* group = menu->gameObject().getComponent<engine::CanvasGroup>()) {
            group->interactable = interactable;
        }
    }
}

engine::AudioSource* mainmenu::music() const {
    return gameObject().getComponent<engine::AudioSource>();
}

void mainmenu::logEvent(std::string_view name) {
    if (auto* analytics = world().system<kits::Analytics>()) analytics->logEvent(name);
}

}  // namespace game
