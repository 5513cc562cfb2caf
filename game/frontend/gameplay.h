#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/state/chosen_car.h"

namespace game {

/// The garage: the choice of mode, then the browser of the seven cars, where locked cars are
/// bought with coins (or given for a watched video) and the chosen car goes on to the level
/// selection.
///
/// `count` is the chosen car for the rest of the run (chosenCar, kept with the game's state so
/// that the level scene reads it without the garage). It is not saved; the garage sets it back
/// to 0 each time it opens.
class gameplay : public engine::Component {
  public:
    static inline int& count = chosenCar;

    engine::Ref<engine::GameObject> StoryModepanel;
    engine::Ref<engine::GameObject> MainPanel;
    /// The display model of each car, by car index.
    std::vector<engine::Ref<engine::GameObject>> bikes;
    engine::Ref<engine::Canvas> maincanvas;
    engine::Ref<engine::Canvas> buycar;        ///< the purchase's confirmation
    engine::Ref<engine::Canvas> popup;         ///< a message, closed by popupok
    engine::Ref<engine::Canvas> notEnoughscr;  ///< too few coins, with a video for coins
    engine::Ref<engine::GameObject> LockedBike;
    engine::Ref<engine::GameObject> prices;  ///< price and unlock hint
    engine::Ref<engine::Text> score;         ///< the coin balance
    engine::Ref<engine::Text> carprice;
    engine::Ref<engine::Text> unlocktext;
    engine::Ref<engine::Button> buy;
    engine::Ref<engine::Button> play;
    engine::Ref<engine::GameObject> next;
    engine::Ref<engine::GameObject> back;
    engine::AudioClipRef sound_touch;
    engine::Ref<engine::GameObject> AudioSrc;
    engine::Ref<engine::GameObject> OnBoard;
    /// The store identifier of another game of ours, for PromoGame.
    std::string promoStoreId;
    /// The shown car's name, and each car's name by index.
    engine::Ref<engine::Text> carname;
    std::vector<std::string> carNames;
    /// The browser's control for each car, by index; the shown car's has its child "Selected"
    /// shown, and every car the player owns its child "Owned".
    std::vector<engine::Ref<engine::GameObject>> carTabs;
    /// The confirmation's question, which names the car and its price.
    engine::Ref<engine::Text> buytext;

    // In-memory copies of saved "car1" … "car6".
    int purchasedcar1 = 0;
    int purchasedcar2 = 0;
    int purchasedcar3 = 0;
    int purchasedcar4 = 0;
    int purchasedcar5 = 0;
    int purchasedcar6 = 0;
    /// The coin balance the buy test uses: read at load and after each purchase.
    int scorecount = 0;

    void inApp();
    void storyMode();
    void nextteam(int index);
    void bikeselect();
    void BUYCAR();
    void DNTBUYCAR();
    void OK();
    void watchVideo();
    void popupok();
    void buyflycar();
    void playlevel();
    void OnBoardOk();
    void Back();
    void backTomainMenu();
    void PromoGame();
    void Play_ButtonClickSound();
    void ifVideoWatched();
    void ifVideoNotWatched();
    /// Asks for a rewarded video that gives the shown car; once it is earned, the car is the
    /// player's (ifVideoWatched) and `popup` says so.
    void unlockWithVideo();

    /// The in-memory ownership flag of car `index` (1 … 6), null for any other index.
    int* purchasedFlag(int index);
    /// Its value, 0 for any other index.
    int purchased(int index) const;

  protected:
    void awake() override;
    void start() override;
    void update() override;

  private:
    void showCar(int index);
    /// Shows the "Owned" mark on the tab of every car the save says is the player's.
    void markOwnedTabs();
    void showScore(int coins);
    void readOwnership();
    /// The videos granted when unlockWithVideo asked for one; empty while none is asked.
    std::optional<int> m_videoUnlockAskedAt;
};

}  // namespace game
