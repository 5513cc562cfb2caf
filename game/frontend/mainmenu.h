#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/rating/rating_prompt.h"

namespace game {

/// The main menu "MainMenu": the coin balance, Play (to the garage), the rating prompt, the
/// other game's store page, music on and off, a full reset, leaving the game, and the menu's
/// first-visit help. The menu's music plays on this object's own audio source.
class mainmenu : public engine::Component {
  public:
    engine::Ref<engine::Canvas> exitscreen;  ///< the exit confirmation
    /// The menu; its canvas group blocks it while a confirmation is open.
    engine::Ref<engine::Canvas> maincanvas;
    engine::AudioClipRef sound_touch;
    engine::Ref<engine::GameObject> volume;  ///< the music indicator
    engine::Ref<engine::GameObject> Play;
    engine::Ref<engine::GameObject> Audio;  ///< its source plays the touch sound
    engine::Ref<engine::GameObject> OnBoard;
    engine::Ref<engine::Text> scoreCount;
    RatingPrompt ratingPrompt;
    /// The store identifier of the makers' other game.
    std::string promoPackageId;

    void PlayLevel();
    void Play_ButtonClickSound();
    void resetpopup();
    void noreset();
    void Reset();
    void ExitScreen();
    void noexit();
    void Exit();
    void enableplaybtn();
    /// Music off.
    void musicPrefabon();
    /// Music on.
    void musicPrefaboff();
    void OnBoardOk();
    void Rateus();
    void StarsSelection(int number);
    void SendEmail();
    void PromoGame();

  protected:
    void start() override;
    void update() override;

  private:
    engine::TimedSequence PlayDelay();
    void touchSound();
    void setMenuInteractable(bool interactable);
    engine::AudioSource* music() const;
    void logEvent(std::string_view name);
};

}  // namespace game
