/*
 * Runs the garage: browsing cars, getting one for coins or a video, and starting a level with it.
 * `count` is the car on show; `showCar` sets it, and the buying and video handlers act on it. A
 * purchase goes from `bikeselect` through the confirmation to `BUYCAR`, with `maincanvas` off
 * while a dialog is up. `scorecount` and the purchasedcar members are copies of the save,
 * refreshed at the start and around purchases, whereas `update` reads the balance and the owned
 * marks from the save itself.
 */
#include "game/frontend/gameplay.h"

#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/ads/mediation_manager.h"
#include "game/ads/video_reward.h"
#include "game/frontend/garage_cars.h"
#include "game/frontend/screen_ui.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"
#include "kits/analytics/analytics.h"

namespace game {
namespace {

constexpr float kTouchVolume = 0.8f;
constexpr const char* kLogCategory = "garage";

// Can be null, so callers test it; the garage then works on without adverts.
MediationManager* ads() {
    return MediationManager::Instance.get();
}

void logEvent(engine::World& world, std::string_view name) {
    if (auto* analytics = world.system<kits::Analytics>()) analytics->logEvent(name);
}

}  // namespace

// Maps car 1 to 6 to the member that caches its ownership, so that it can be read or written by
// number. Car 0 and any other index give null, which a caller must test for unless it has already
// limited the index.
int* gameplay::purchasedFlag(int index) {
    switch (index) {
        case 1:
            return &purchasedcar1;
        case 2:
            return &purchasedcar2;
        case 3:
            return &purchasedcar3;
        case 4:
            return &purchasedcar4;
        case 5:
            return &purchasedcar5;
        case 6:
            return &purchasedcar6;
        default:
            return nullptr;
    }
}

int gameplay::purchased(int index) const {
    // The cast only lets this const method share the lookup; the flag is read through it, not
    // written.
    const int* flag = const_cast<gameplay*>(this)->purchasedFlag(index);
    return flag ? *flag : 0;
}

// Fills the cached flags from the save. The pointer is used without a test, so each index
// `isPurchasableCar` accepts here needs its own case in `purchasedFlag`.
void gameplay::readOwnership() {
    const SavedState saved = SavedState::of(world());
    for (int index = 1; isPurchasableCar(index); ++index) {
        *purchasedFlag(index) = saved.getInt(SavedState::carKey(index));
    }
}

void gameplay::showScore(int coins) {
    screen::setText(score, std::to_string(coins));
}

void gameplay::awake() {
    // The choice of car is handed over process-wide; it is back to car 0 the moment the garage
    // exists, before anything of the scene has run a frame.
    count = 0;
    // Switched off before it wakes, so that the music does not start for a frame first.
    if (SavedState::of(world()).hasKey(keys::kNoMusic)) {
        if (auto* music = gameObject().getComponent<engine::AudioSource>()) {
            music->setEnabled(false);
        }
    }
}

void gameplay::start() {
    screen::show(StoryModepanel, true);
    screen::show(MainPanel, false);
    world().time().setTimeScale(1.0f);
    count = 0;
    screen::enable(buycar, false);
    screen::enable(popup, false);
    screen::enable(notEnoughscr, false);
    const SavedState saved = SavedState::of(world());
    scorecount = saved.getInt(keys::kTotalScore);
    readOwnership();
    screen::show(back, false);
    showScore(scorecount);
    // Matches car 0, chosen above: `showCar` hides the buy button and the price for it too.
    screen::showObjectOf(buy, false);
    screen::show(prices, false);
    if (!saved.hasKey(keys::kOnBoardGarage)) screen::show(OnBoard, true);
    if (MediationManager* mediation = ads()) mediation->ShowTopBanner();
}

void gameplay::update() {
    // The balance on screen follows every change at once (a video's coins included); the buy
    // test keeps using scorecount.
    showScore(SavedState::of(world()).getInt(keys::kTotalScore));
    markOwnedTabs();
    // True once the tally has passed the value noted by `unlockWithVideo`. The note is cleared
    // first, so one request unlocks one car and the next frame does not repeat it.
    if (m_videoUnlockAskedAt && VideoRewardTally::of(world()).granted() > *m_videoUnlockAskedAt) {
        m_videoUnlockAskedAt.reset();
        ifVideoWatched();
        // ifVideoWatched leaves some cars' lock and price up; the browser shows the car as it
        // now is.
        showCar(count);
        screen::enable(popup, true);
        screen::enable(maincanvas, false);
    }
}

void gameplay::inApp() {
    screen::show(MainPanel, true);
    screen::show(StoryModepanel, false);
    for (size_t i = 0; i < bikes.size() && i < 4; ++i) screen::show(bikes[i], false);
    if (!bikes.empty()) screen::show(bikes[0], true);
    // Saved because a later level skip reads it back: `grantLevelSkip` uses it to choose between a
    // level and a story stage.
    SavedState::of(world()).setInt(keys::kStoryMode, 0);
    logEvent(world(), "Level_Mode");
}

void gameplay::storyMode() {
    SavedState::of(world()).setInt(keys::kStoryMode, 1);
    world().loadScene("Loading");
    world().time().setTimeScale(1.0f);
    logEvent(world(), "Story_Mode");
}

// The click sound is played here and not in `showCar`, because `update` also calls `showCar` after
// a video unlock, when no button was pressed.
void gameplay::nextteam(int index) {
    Play_ButtonClickSound();
    showCar(index);
}

// Makes `index` the current car and redraws panel, tabs and model. Ownership comes from the cached
// flags, not the save, so these must be up to date before the call. Passing the current index is a
// plain redraw and keeps a pending video unlock.
void gameplay::showCar(int index) {
    // A video asked for one car does not give the next one shown.
    if (index != count) m_videoUnlockAskedAt.reset();
    count = index;
    screen::show(LockedBike, false);
    if (index == 0) {
        screen::show(prices, false);
        screen::showObjectOf(buy, false);
        screen::showObjectOf(play, true);
        screen::show(LockedBike, false);
    } else if (const int* flag = purchasedFlag(index); flag && (*flag == 0 || *flag == 1)) {
        // A flag was found, so `index` is 1 to 6 and the table must reach that far. With flag 0,
        // car 3 shows its price, hint, lock and buy button; with flag 1 those are hidden and the
        // play button appears.
        const GarageCar& car = kGarageCars[static_cast<size_t>(index)];
        const bool owned = *flag == 1;
        screen::show(prices, !owned);
        if (owned) {
            screen::setText(carprice, "FREE");
        } else {
            screen::setText(carprice, std::string(car.priceText));
            screen::setText(unlocktext, std::string(car.unlockHint));
        }
        screen::showObjectOf(buy, !owned);
        screen::showObjectOf(play, owned);
        screen::show(LockedBike, !owned);
        // `&&` binds before `||`: `Hidden` removes the control whether or not the car is owned,
        // `HiddenWhenOwned` only once it is.
        if (car.next == NextControl::Hidden || (car.next == NextControl::HiddenWhenOwned && owned))
            screen::show(next, false);
    }
    for (size_t i = 0; i < carTabs.size(); ++i) {
        if (engine::GameObject* tab = carTabs[i].get()) {
            if (engine::GameObject* mark = tab->findChild("Selected"))
                mark->setActive(static_cast<int>(i) == index);
        }
    }
    // Any other flag value or index leaves the panel as it was; the model still changes.
    for (const auto& model : bikes) screen::show(model, false);
    if (index >= 0 && static_cast<size_t>(index) < bikes.size()) {
        screen::show(bikes[static_cast<size_t>(index)], true);
        if (static_cast<size_t>(index) < carNames.size())
            screen::setText(carname, carNames[static_cast<size_t>(index)]);
    }
}

// Only decides which dialog opens. Nothing is paid until `BUYCAR`, which reads the balance again
// and repeats the price test.
void gameplay::bikeselect() {
    Play_ButtonClickSound();
    if (count == 0) {
        screen::showObjectOf(buy, false);
        screen::showObjectOf(play, true);
        return;
    }
    // The index is tested first, so that one outside the table is not looked up. Having exactly
    // the price is enough: 500 coins buy a car that costs 500.
    if (isPurchasableCar(count) && scorecount >= kGarageCars[static_cast<size_t>(count)].price) {
        const GarageCar& car = kGarageCars[static_cast<size_t>(count)];
        std::string name = static_cast<size_t>(count) < carNames.size()
                               ? carNames[static_cast<size_t>(count)]
                               : "this car";
        screen::setText(buytext, "Buy " + name + " for " + std::string(car.priceText) + " coins?");
        screen::enable(buycar, true);
    } else {
        screen::enable(notEnoughscr, true);
    }
    screen::enable(maincanvas, false);
}

void gameplay::BUYCAR() {
    Play_ButtonClickSound();
    SavedState saved = SavedState::of(world());
    // Read again because the new balance is written as a whole number, not as a subtraction. If
    // 300 were cached while 400 is saved, a car for 250 would leave 50 instead of 150 and lose the
    // coins earned in between.
    scorecount = saved.getInt(keys::kTotalScore);
    purchasedcar1 = saved.getInt(SavedState::carKey(1));
    screen::enable(buycar, false);
    if (!isPurchasableCar(count)) return;
    const GarageCar& car = kGarageCars[static_cast<size_t>(count)];
    if (scorecount < car.price) {
        // The confirmation opens only with enough coins; a direct call with too few would
        // take the balance below nothing.
        engine::log().info(kLogCategory, "Not enough coins for car " + std::to_string(count));
        screen::enable(maincanvas, true);
        return;
    }
    // The car and its price in one save: a crash in between can neither give the car for
    // nothing nor take the coins for no car.
    const std::string flagKey = SavedState::carKey(count);
    saved.setInts({{flagKey, 1}, {keys::kTotalScore, scorecount - car.price}});
    *purchasedFlag(count) = saved.getInt(flagKey);
    // The copies are read back from the save, so flag, balance and display show what was stored.
    scorecount = saved.getInt(keys::kTotalScore);
    showScore(scorecount);
    screen::showObjectOf(buy, false);
    screen::showObjectOf(play, true);
    screen::enable(maincanvas, true);
    screen::show(prices, false);
    screen::show(LockedBike, false);
}

void gameplay::DNTBUYCAR() {
    Play_ButtonClickSound();
    screen::enable(buycar, false);
    screen::enable(maincanvas, true);
}

void gameplay::OK() {
    Play_ButtonClickSound();
    screen::enable(notEnoughscr, false);
    screen::enable(buycar, false);
    screen::enable(maincanvas, true);
}

void gameplay::watchVideo() {
    Play_ButtonClickSound();
    m_videoUnlockAskedAt.reset();  // this video pays coins, not a car
    // Must be saved before the video is asked for: `grantVideoReward` pays the 100 coins only if
    // it finds this key at 1, and then deletes it. The new balance reaches the screen through
    // `update`.
    SavedState::of(world()).setInt(keys::kPlayerVideo, 1);
    screen::enable(notEnoughscr, false);
    screen::enable(maincanvas, true);
    if (MediationManager* mediation = ads()) mediation->ShowRewardedVideo();
}

void gameplay::unlockWithVideo() {
    Play_ButtonClickSound();
    if (!isPurchasableCar(count)) return;
    // Noted before the request, so that a reward granted during the call still counts. If 2 videos
    // have been paid so far, 2 is kept and `update` unlocks the car when the tally reads 3.
    m_videoUnlockAskedAt = VideoRewardTally::of(world()).granted();
    if (MediationManager* mediation = ads()) mediation->ShowRewardedVideo();
}

// Closes the popup `update` raises after a video unlock. `update` also turned `maincanvas` off, so
// it has to come back on here.
void gameplay::popupok() {
    screen::enable(notEnoughscr, false);
    screen::enable(popup, false);
    screen::enable(maincanvas, true);
}

// Opens the not-enough-coins dialog directly, without looking at the balance.
void gameplay::buyflycar() {
    screen::enable(notEnoughscr, true);
    screen::enable(maincanvas, false);
}

void gameplay::playlevel() {
    Play_ButtonClickSound();
    engine::log().info(kLogCategory, "Car" + std::to_string(count));
    // The rest of the method still calls `world()`, so it relies on this request not removing the
    // component at once.
    world().loadScene("crazylevelscene");
    world().time().setTimeScale(1.0f);
    if (auto* analytics = world().system<kits::Analytics>()) {
        analytics->logEvent("Car_Selection", "CarNumber", count);
        // The event names count from 1 and `count` from 0: car 0 is logged as "Selected_Car_1",
        // car 5 as "Selected_Car_6". Other indexes get only "Car_Selection".
        if (count >= 0 && count <= 5)
            analytics->logEvent("Selected_Car_" + std::to_string(count + 1));
    }
    if (MediationManager* mediation = ads()) mediation->ShowInterstitial();
}

// `start` looks for the presence of this key, not its value, so the help stays closed on later
// visits.
void gameplay::OnBoardOk() {
    SavedState::of(world()).setInt(keys::kOnBoardGarage, 1);
}

void gameplay::Back() {
    Play_ButtonClickSound();
    world().loadScene("inapppurchase");
}

void gameplay::backTomainMenu() {
    Play_ButtonClickSound();
    world().loadScene("mainmenu");
}

void gameplay::PromoGame() {
    if (auto* application = world().system<engine::Application>()) {
        application->openUrl("market://details?id=" + promoStoreId);
    }
}

void gameplay::markOwnedTabs() {
    // Followed every frame, as a purchase, a video or a reset can each change what is owned.
    const SavedState saved = SavedState::of(world());
    for (size_t i = 0; i < carTabs.size(); ++i) {
        engine::GameObject* tab = carTabs[i].get();
        engine::GameObject* mark = tab ? tab->findChild("Owned") : nullptr;
        // A tab that is unset or has no "Owned" child is passed over.
        if (!mark) continue;
        const int index = static_cast<int>(i);
        // Car 0 counts as owned without a key. For the others only a saved 1 does.
        mark->setActive(index == 0 || saved.getInt(SavedState::carKey(index)) == 1);
    }
}

void gameplay::Play_ButtonClickSound() {
    screen::playClick(AudioSrc, sound_touch, kTouchVolume);
}

// Gives the car on show for a watched video and takes no coins; the balance is only read again.
// `update` calls it when the awaited reward has been counted, and redraws the car afterwards.
void gameplay::ifVideoWatched() {
    SavedState saved = SavedState::of(world());
    scorecount = saved.getInt(keys::kTotalScore);
    purchasedcar1 = saved.getInt(SavedState::carKey(1));
    screen::enable(buycar, false);
    if (count >= 1 && count <= 8) {
        saved.setInt(SavedState::carKey(count), 1);
        // The range above goes to 8 but cached flags stop at 6. For 7 or 8 the lookup gives null
        // and only the save is written.
        if (int* flag = purchasedFlag(count)) *flag = saved.getInt(SavedState::carKey(count));
        scorecount = saved.getInt(keys::kTotalScore);
        showScore(scorecount);
        screen::showObjectOf(buy, false);
        screen::showObjectOf(play, true);
        if (count != 4) {
            screen::show(prices, false);
            screen::show(LockedBike, false);
        }
    }
    screen::enable(notEnoughscr, false);
    screen::enable(maincanvas, true);
}

void gameplay::ifVideoNotWatched() {
    SavedState saved = SavedState::of(world());
    scorecount = saved.getInt(keys::kTotalScore);
    purchasedcar1 = saved.getInt(SavedState::carKey(1));
    screen::enable(buycar, false);
    // Stays within the cars that have a cached flag, as the pointer below is used without a test;
    // an upper bound above 6 would dereference null.
    if (count >= 1 && count <= 4) {
        saved.setInt(SavedState::carKey(count), 0);
        *purchasedFlag(count) = saved.getInt(SavedState::carKey(count));
        scorecount = saved.getInt(keys::kTotalScore);
        showScore(scorecount);
        screen::showObjectOf(buy, false);
        screen::showObjectOf(play, true);
    }
    screen::enable(notEnoughscr, false);
    screen::enable(maincanvas, true);
}

}  // namespace game
