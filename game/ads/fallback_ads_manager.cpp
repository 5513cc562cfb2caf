/*
 * Runs the second ad network through one manager that outlives scene changes. The constructor
 * wires listener objects to the handlers, awake settles which manager is the instance and
 * initialises the network, and start asks for both video placements. Loading and showing are
 * separate requests whose outcomes come back later through those listeners. Handlers only write to
 * the log, except that a finished show also pays the pending video reward. When the world has no
 * such network, the calls into it are skipped.
 */
#include "game/ads/fallback_ads_manager.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/ads/video_reward.h"

namespace game {
namespace {

void logAds(const std::string& line) {
    engine::log().info("ads", line);
}

const char* platformName(engine::RuntimePlatform platform) {
    return platform == engine::RuntimePlatform::Android ? "Android" : "Linux";
}

const char* completionName(FallbackAdsManager::Network::CompletionState state) {
    return state == FallbackAdsManager::Network::CompletionState::Completed ? "COMPLETED"
                                                                            : "SKIPPED";
}

}  // namespace

// The handlers are attached here so that they are in place before awake or load hands a listener
// to the network. Each one captures a bare this, so a listener must not outlive the manager: the
// shared pointers belong in these members, and a strong copy kept elsewhere could call into a
// destroyed object.
FallbackAdsManager::FallbackAdsManager()
    : m_initListener(std::make_shared<Network::InitListener>()),
      m_loadListener(std::make_shared<Network::LoadListener>()),
      m_showListener(std::make_shared<Network::ShowListener>()) {
    m_initListener->complete = [this] { OnInitializationComplete(); };
    m_initListener->failed = [this](const std::string& error, const std::string& message) {
        OnInitializationFailed(error, message);
    };
    m_loadListener->loaded = [this](const std::string& placement) { OnPlacementLoaded(placement); };
    m_loadListener->failed = [this](const std::string& placement, const std::string& error,
                                    const std::string& message) {
        OnPlacementFailedToLoad(placement, error, message);
    };
    m_showListener->failed = [this](const std::string& placement, const std::string& error,
                                    const std::string& message) {
        OnShowFailure(placement, error, message);
    };
    m_showListener->started = [this](const std::string& placement) { OnShowStart(placement); };
    m_showListener->clicked = [this](const std::string& placement) { OnShowClick(placement); };
    m_showListener->completed = [this](const std::string& placement,
                                       Network::CompletionState state) {
        OnShowComplete(placement, state);
    };
}

// A duplicate is destroyed too, and the comparison keeps its departure from clearing the pointer
// to the first manager.
FallbackAdsManager::~FallbackAdsManager() {
    if (Instance == this) Instance = nullptr;
}

FallbackAdsManager::Network* FallbackAdsManager::network() const {
    return world().system<Network>();
}

void FallbackAdsManager::awake() {
    if (!Instance) {
        Instance = this;
        world().dontDestroyOnLoad(gameObject());
    } else if (Instance != this) {
        // The flag is needed besides destroy() because this method carries on to the
        // initialisation below, and start() reads it to keep a duplicate from loading ads.
        m_duplicate = true;
        gameObject().destroy();
    }
    // Even a duplicate initialises the network; its listener goes with it.
    Network* ads = network();
    if (!ads) return;
    if (ads->isSupported()) {
        logAds(std::string("Ads are supported on ") +
               platformName(world().system<engine::Application>()->platform()));
    }
    ads->initialize(GAME_ID, false, m_initListener);
}

// The loads are requested without waiting for OnInitializationComplete, which only logs. Both
// results arrive at the same load listener and are told apart by the placement name.
void FallbackAdsManager::start() {
    if (m_duplicate) return;
    load(VIDEO_PLACEMENT);
    load(REWARDED_VIDEO_PLACEMENT);
}

void FallbackAdsManager::load(const char* placement) {
    if (Network* ads = network()) ads->load(placement, m_loadListener);
}

void FallbackAdsManager::LoadInterstialAd() {
    load(VIDEO_PLACEMENT);
}
void FallbackAdsManager::LoadRewardedAd() {
    load(REWARDED_VIDEO_PLACEMENT);
}

// Showing does not load anything: the placement is requested beforehand, by start() or
// LoadInterstialAd(), and a failed show is reported to OnShowFailure.
void FallbackAdsManager::ShowInterstialAd() {
    if (Network* ads = network()) ads->show(VIDEO_PLACEMENT, m_showListener);
}

void FallbackAdsManager::ShowRewardedAd() {
    logAds("RewardedVideoCalled");
    if (Network* ads = network()) ads->show(REWARDED_VIDEO_PLACEMENT, m_showListener);
}

void FallbackAdsManager::ToggleBanner() {
    Network* ads = network();
    // std::exchange stores the flipped flag and returns the old one. Starting from false,
    // showBanner becomes true and wasShown is false, so the banner is positioned and shown; the
    // next call finds true and hides it.
    const bool wasShown = std::exchange(showBanner, !showBanner);
    if (!ads) return;
    if (!wasShown) {
        ads->setBannerPosition(bannerPosition);
        ads->showBanner(BANNER_PLACEMENT);
    } else {
        ads->hideBanner();
    }
}

void FallbackAdsManager::OnInitializationComplete() {
    logAds("Init Success");
}
void FallbackAdsManager::OnInitializationFailed(const std::string& error,
                                                const std::string& message) {
    logAds("Init Failed: [" + error + "]: " + message);
}
void FallbackAdsManager::OnPlacementLoaded(const std::string& placement) {
    logAds("Load Success: " + placement);
}
void FallbackAdsManager::OnPlacementFailedToLoad(const std::string& placement,
                                                 const std::string& error,
                                                 const std::string& message) {
    logAds("Load Failed: [" + error + ":" + placement + "] " + message);
}
void FallbackAdsManager::OnShowFailure(const std::string& placement, const std::string& error,
                                       const std::string& message) {
    logAds("OnShowFailure: [" + error + ":" + placement + "] " + message);
}
void FallbackAdsManager::OnShowStart(const std::string& placement) {
    logAds("OnShowStart: " + placement);
}
void FallbackAdsManager::OnShowClick(const std::string& placement) {
    logAds("OnShowClick: " + placement);
}
// The placement and state reach only the log line, so code that needs to tell a skipped video from
// a watched one has to branch here, before the grant.
void FallbackAdsManager::OnShowComplete(const std::string& placement,
                                        Network::CompletionState state) {
    // Completed or skipped, interstitial or rewarded: every pending reward is paid.
    grantVideoReward(world());
    logAds(std::string("OnShowComplete: ") + completionName(state) + " " + placement);
}

}  // namespace game
