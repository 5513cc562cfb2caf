#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "kits/ads/fallback_ad_network.h"

namespace game {

/// The second ad network, asked to prepare an interstitial ("video") or a rewarded video
/// ("rewardedVideo") when the mediation manager finds none of its own ready. The first one
/// becomes `Instance` and survives every scene load; a later one removes itself. Its
/// network's callbacks arrive through the main-thread queue and only while it lives.
class FallbackAdsManager : public engine::Component {
  public:
    using Network = kits::ads::FallbackAdNetwork;

    static inline engine::Ref<FallbackAdsManager> Instance;

    /// The second network's game identifier, scene configuration.
    std::string GAME_ID;
    static constexpr const char* BANNER_PLACEMENT = "banner";
    static constexpr const char* VIDEO_PLACEMENT = "video";
    static constexpr const char* REWARDED_VIDEO_PLACEMENT = "rewardedVideo";
    Network::BannerPosition bannerPosition = Network::BannerPosition::BottomCenter;
    bool showBanner = false;

    FallbackAdsManager();
    ~FallbackAdsManager() override;

    void LoadInterstialAd();
    void LoadRewardedAd();
    void ShowInterstialAd();
    void ShowRewardedAd();
    void ToggleBanner();

    // The network's callbacks.
    void OnInitializationComplete();
    void OnInitializationFailed(const std::string& error, const std::string& message);
    void OnPlacementLoaded(const std::string& placement);
    void OnPlacementFailedToLoad(const std::string& placement, const std::string& error,
                                 const std::string& message);
    void OnShowFailure(const std::string& placement, const std::string& error,
                       const std::string& message);
    void OnShowStart(const std::string& placement);
    void OnShowClick(const std::string& placement);
    void OnShowComplete(const std::string& placement, Network::CompletionState state);

  protected:
    void awake() override;
    void start() override;

  private:
    Network* network() const;
    void load(const char* placement);

    bool m_duplicate = false;
    // What the network holds weakly: dropped with this manager, so nothing calls a gone one.
    std::shared_ptr<Network::InitListener> m_initListener;
    std::shared_ptr<Network::LoadListener> m_loadListener;
    std::shared_ptr<Network::ShowListener> m_showListener;
};

}  // namespace game
