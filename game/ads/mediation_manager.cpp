/*
 * Keeps one ad handle per slot, loaded ahead of time, and shows from those slots when the game
 * asks. start() fills the slots; each request function puts a fresh handle into its slot and,
 * where it listens to events, wires them before loading. A show call that finds nothing to use
 * asks for new loads instead, which can serve a later call. Closing an interstitial refills all
 * interstitial slots, while the rewarded slot is refilled when its ad opens, fails to show or
 * closes.
 */
#include "game/ads/mediation_manager.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/ads/fallback_ads_manager.h"
#include "game/ads/video_reward.h"

namespace game {
namespace {

using Sdk = kits::ads::MobileAdsSdk;

void logAds(const std::string& line) {
    engine::log().info("ads", line);
}

// The first handle of the three that exists, or null.
MediationManager::Ad* firstExisting(const std::array<MediationManager::Request*, 3>& handles) {
    // Tests only whether a slot holds an ad, not whether that ad has loaded, so a banner still
    // loading can be chosen. Slots are tried in the order 0, 1, 2.
    for (auto* handle : handles) {
        if (*handle) return handle;
    }
    return nullptr;
}

// Returns a reference to one of its arguments, so the identifier strings must outlive the use. A
// unit other than 0 or 1 gives id2; the callers' .at() has already thrown for anything outside 0
// to 2.
const std::string& ofUnit(int unit, const std::string& id0, const std::string& id1,
                          const std::string& id2) {
    return unit == 0 ? id0 : unit == 1 ? id1 : id2;
}

}  // namespace

MediationManager::~MediationManager() {
    // A duplicate is destroyed while the first manager lives on, so only the registered manager
    // may clear Instance.
    if (Instance == this) Instance = nullptr;
}

Sdk* MediationManager::sdk() const {
    return world().system<Sdk>();
}

void MediationManager::awake() {
    if (Instance && Instance != this) {
        // start() checks this flag, so a duplicate requests no ads even if start() still runs
        // after destroy().
        m_duplicate = true;
        gameObject().destroy();
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void MediationManager::start() {
    if (m_duplicate) return;
    if (Sdk* ads = sdk()) {
        // The callback captures nothing, so it does not depend on this manager still existing when
        // the statuses arrive.
        ads->initialize([](const std::vector<Sdk::AdapterStatus>& statuses) {
            for (const auto& status : statuses) {
                logAds("Adapter: " + status.name +
                       (status.ready ? " is initialized." : " not ready."));
            }
        });
    }
    // These requests are not made from the initialization callback, so they do not wait for the
    // adapter statuses.
    RequestBanner();
    RequestBanner1();
    RequestBanner2();
    RequestInterstitial();
    RequestInterstitial1();
    RequestInterstitial2();
    RequestRewarded();
    RequestNativeBanner();
    RequestNativeBanner1();
    RequestNativeBanner2();
}

void MediationManager::onDestroy() {
    // Handles stop calling back once destroyed; nothing may reach a manager that is gone.
    for (auto& handles : {bannerViews(), nativeViews(), interstitials()}) {
        for (auto* handle : handles) {
            handle->destroy();
        }
    }
    rewardedAd.destroy();
    // Replaced ads still have handlers that point at this manager, so they must go together with
    // the current one.
    m_replacedRewarded.clear();
}

void MediationManager::requestBanner(int unit) {
    Sdk* ads = sdk();
    if (!ads) return;
    // A reference to the member slot, so the assignment below stores the new handle in the
    // manager. An index outside 0 to 2 throws here.
    Request& view = *bannerViews().at(static_cast<size_t>(unit));
    const std::string& id = ofUnit(unit, banner_Id_0, banner_Id_1, banner_Id_2);
    view = ads->createBanner(id, Sdk::BannerSize::Smart, Sdk::BannerPosition{});
    auto& events = view.events();
    // The handlers hold a raw `this`, which is valid because the manager owns the handle and
    // destroys it in onDestroy(). They are set before load() so that no result can arrive unheard.
    events.loaded = [this] { HandleAdLoaded(); };
    events.failedToLoad = [this](const std::string& details) { HandleAdFailedToLoad(details); };
    events.opening = [this] { HandleAdOpened(); };
    events.closed = [this] { HandleAdClosed(); };
    view.load(CreateAdRequest());
    // Hidden from the start: a banner appears only once ShowTopBanner() asks for it.
    view.hide();
}

void MediationManager::requestNativeBanner(int unit) {
    Sdk* ads = sdk();
    if (!ads) return;
    Request& view = *nativeViews().at(static_cast<size_t>(unit));
    const std::string& id = ofUnit(unit, nativeBanner_Id_0, nativeBanner_Id_1, nativeBanner_Id_2);
    view = ads->createBanner(id, Sdk::BannerSize::MediumRectangle,
                             Sdk::BannerPosition{.top = false, .custom = {0, 52}});
    // No events are wired for these views, so their load results are not logged.
    view.load(CreateAdRequest());
    view.hide();
}

void MediationManager::requestInterstitial(int unit) {
    Sdk* ads = sdk();
    if (!ads) return;
    Request& ad = *interstitials().at(static_cast<size_t>(unit));
    const std::string& id = ofUnit(unit, interstitial_Id_0, interstitial_Id_1, interstitial_Id_2);
    ad = ads->createInterstitial(id);  // the one it replaces is destroyed
    auto& events = ad.events();
    events.loaded = [this] { HandleOnAdLoaded(); };
    events.failedToLoad = [this](const std::string& details) { HandleOnAdFailedToLoad(details); };
    events.opening = [this] { HandleOnAdOpened(); };
    events.closed = [this] { HandleOnAdClosed(); };
    ad.load(CreateAdRequest());
}

// Replaces all three handles whatever their state: after unit 0 is shown and closed, units 1 and 2
// are requested anew as well.
void MediationManager::requestAllInterstitials() {
    RequestInterstitial();
    RequestInterstitial1();
    RequestInterstitial2();
}

void MediationManager::RequestRewarded() {
    Sdk* ads = sdk();
    if (!ads) return;
    // The ad being replaced may be on screen right now; its earned and closed events must
    // still arrive, so it is kept rather than destroyed.
    if (rewardedAd) m_replacedRewarded.push_back(std::move(rewardedAd));
    // Drops the ads that can send no more events. For example, when ad A opens, A is parked here
    // and B takes the slot; when A closes, B is parked, C takes the slot, and A is dropped once it
    // reports itself finished.
    std::erase_if(m_replacedRewarded, [](const Request& old) { return old.isFinished(); });
    rewardedAd = ads->createRewarded(rewardedVideo_Id);
    // The handlers capture the manager rather than the slot, so an ad moved to the parked list
    // still reaches them.
    auto& events = rewardedAd.events();
    events.loaded = [this] { HandleRewardedAdLoaded(); };
    events.opening = [this] { HandleRewardedAdOpening(); };
    events.failedToShow = [this](const std::string& message) {
        HandleRewardedAdFailedToShow(message);
    };
    events.earned = [this](const std::string& type, double amount) {
        HandleUserEarnedReward(type, amount);
    };
    events.closed = [this] { HandleRewardedAdClosed(); };
    rewardedAd.load(CreateAdRequest());
}

void MediationManager::ShowTopBanner() {
    if (Ad* view = firstExisting(bannerViews())) {
        view->show();
        return;
    }
    // The new banners start hidden, so this call shows nothing; a later one will.
    RequestBanner();
    RequestBanner1();
    RequestBanner2();
}

void MediationManager::HideTopBanner() {
    // Uses the same first-slot rule as ShowTopBanner(), so it hides the banner that call showed as
    // long as the slots have not changed in between.
    if (Ad* view = firstExisting(bannerViews())) view->hide();
}

void MediationManager::ShowNativeBanner() {
    if (Ad* view = firstExisting(nativeViews())) {
        view->show();
        return;
    }
    RequestNativeBanner();
    RequestNativeBanner1();
    RequestNativeBanner2();
}

void MediationManager::HideNativeBanner() {
    for (auto* view : nativeViews()) {
        if (*view) view->hide();
    }
}

void MediationManager::ShowInterstitial() {
    for (auto* ad : interstitials()) {
        // Unlike the banners, an interstitial must have finished loading to be picked, so a later
        // unit can go ahead of an earlier one that is still loading.
        if (*ad && ad->isLoaded()) {
            ad->show();
            return;
        }
    }
    if (FallbackAdsManager::Instance) FallbackAdsManager::Instance->LoadInterstialAd();
    requestAllInterstitials();
}

void MediationManager::ShowRewardedVideo() {
    // One press of the skip offer runs two handlers that each ask. A second ask while a video
    // already covers the screen can show nothing; one in the same instant as an ask that found
    // nothing loaded would only load the same ads again. Neither asks the networks for more.
    if (Sdk* ads = sdk(); ads && ads->showing()) return;
    if (rewardedAd && rewardedAd.isLoaded()) {
        rewardedAd.show();
        return;
    }
    const std::int64_t frame = world().time().frameCount();
    // If the first ask in frame 500 finds nothing loaded, it stores 500 and a second ask in that
    // frame returns here; an ask in frame 501 goes through. The empty optional equals no frame, so
    // the very first ask passes.
    if (m_rewardedLoadFrame == frame) return;
    m_rewardedLoadFrame = frame;
    if (FallbackAdsManager::Instance) FallbackAdsManager::Instance->LoadRewardedAd();
    RequestRewarded();
}

void MediationManager::HandleAdLoaded() {
    logAds("HandleAdLoaded event received");
}
void MediationManager::HandleAdFailedToLoad(const std::string& details) {
    logAds("HandleFailedToReceiveAd event received with message: " + details);
}
void MediationManager::HandleAdOpened() {
    logAds("HandleAdOpened event received");
}
void MediationManager::HandleAdClosed() {
    logAds("HandleAdClosed event received");
}

void MediationManager::HandleOnAdLoaded() {
    logAds("HandleAdLoaded event received");
}
void MediationManager::HandleOnAdFailedToLoad(const std::string& details) {
    logAds("HandleFailedToReceiveAd event received with message: " + details);
}
void MediationManager::HandleOnAdOpened() {
    logAds("HandleAdOpened event received");
}
void MediationManager::HandleOnAdClosed() {
    logAds("HandleAdClosed event received");
    // An interstitial that has been shown is used up, so the slots are refilled as soon as it
    // closes.
    requestAllInterstitials();
}

void MediationManager::HandleRewardedAdLoaded() {
    logAds("HandleRewardedAdLoaded event received");
}
void MediationManager::HandleRewardedAdOpening() {
    logAds("HandleRewardedAdOpening event received");
    // Requests the next video while this one plays. RequestRewarded() parks the playing ad, so its
    // reward can still arrive.
    RequestRewarded();
}
void MediationManager::HandleRewardedAdFailedToShow(const std::string& message) {
    logAds("HandleRewardedAdFailedToShow event received with message: " + message);
    RequestRewarded();
}
void MediationManager::HandleRewardedAdClosed() {
    logAds("HandleRewardedAdClosed event received");
    RequestRewarded();
}
// The network's type and amount are ignored; grantVideoReward() settles the payment. It hangs on
// this event, so a video that closes without it pays nothing.
void MediationManager::HandleUserEarnedReward(const std::string& /*type*/, double /*amount*/) {
    grantVideoReward(world());
}

}  // namespace game
