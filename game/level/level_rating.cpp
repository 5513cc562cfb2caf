/*
 * Carries out the rating prompt's buttons: ratingPrompt keeps the stars and supplies the links,
 * and the application opens them.
 */
#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "game/ads/mediation_manager.h"
#include "game/level/game_manager.h"

namespace game {

void GameManager::StarsSelection(int number) {
    ratingPrompt.StarsSelection(number);
}

void GameManager::SendEmail() {
    if (auto* app = world().system<engine::Application>())
        app->openUrl(ratingPrompt.feedbackLink());
}

void GameManager::RateUs() {
    if (auto* app = world().system<engine::Application>()) app->openUrl(ratingPrompt.storeLink());
    if (MediationManager::Instance) MediationManager::Instance->HideNativeBanner();
}

// Leaves the level just as next() does, with its progress, time scale and interstitial.
void GameManager::CommentUs() {
    next();
}

}  // namespace game
