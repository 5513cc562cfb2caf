#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "kits/ads/mobile_ads_sdk.h"

namespace game {

/// The one way the game shows ads: top banners and medium rectangles (three units each), three
/// interstitial units and a rewarded unit of the mobile ad SDK, falling back to the second
/// network when nothing of its own is ready. It also pays the rewarded video's reward. The first
/// manager becomes `Instance` and survives every scene load; a later one removes itself.
///
/// The SDK calls back on its own thread; its events reach the handlers below only through the
/// game's main-thread queue, so every handler runs on the frame loop's thread.
class MediationManager : public engine::Component {
  public:
    /// An ad this manager owns: it calls back for as long as the manager keeps it.
    using Ad = kits::ads::MobileAdsSdk::Ad;
    using Request = Ad;

    // Ad-unit identifiers, scene configuration.
    std::string banner_Id_0, banner_Id_1, banner_Id_2;
    std::string nativeBanner_Id_0, nativeBanner_Id_1, nativeBanner_Id_2;
    std::string interstitial_Id_0, interstitial_Id_1, interstitial_Id_2;
    std::string rewardedVideo_Id;

    /// The live manager; null until the first one wakes and after it is gone.
    static inline engine::Ref<MediationManager> Instance;

    Request bannerView0, bannerView1, bannerView2;
    Request nativebannerView0, nativebannerView1, nativebannerView2;
    Request interstitial0, interstitial1, interstitial2;
    Request rewardedAd;

    ~MediationManager() override;

    void ShowTopBanner();
    void HideTopBanner();
    void ShowNativeBanner();
    void HideNativeBanner();
    void ShowInterstitial();
    void ShowRewardedVideo();

    void RequestBanner() { requestBanner(0); }
    void RequestBanner1() { requestBanner(1); }
    void RequestBanner2() { requestBanner(2); }
    void RequestNativeBanner() { requestNativeBanner(0); }
    void RequestNativeBanner1() { requestNativeBanner(1); }
    void RequestNativeBanner2() { requestNativeBanner(2); }
    void RequestInterstitial() { requestInterstitial(0); }
    void RequestInterstitial1() { requestInterstitial(1); }
    void RequestInterstitial2() { requestInterstitial(2); }
    void RequestRewarded();
    /// A new ad request: no targeting, no extras.
    kits::ads::MobileAdsSdk::AdRequest CreateAdRequest() const { return {}; }

    // Top banners.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& details);
    void HandleAdOpened();
    void HandleAdClosed();
    // Interstitials.
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& details);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    // The rewarded ad.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const std::string& type, double amount);

    /// Whether this manager found another one live when it woke and removed itself.
    bool isDuplicate() const { return m_duplicate; }

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    kits::ads::MobileAdsSdk* sdk() const;
    void requestBanner(int unit);
    void requestNativeBanner(int unit);
    void requestInterstitial(int unit);
    void requestAllInterstitials();
    std::array<Request*, 3> bannerViews() { return {&bannerView0, &bannerView1, &bannerView2}; }
    std::array<Request*, 3> nativeViews() {
        return {&nativebannerView0, &nativebannerView1, &nativebannerView2};
    }
    std::array<Request*, 3> interstitials() {
        return {&interstitial0, &interstitial1, &interstitial2};
    }

    bool m_duplicate = false;
    /// The frame in which ShowRewardedVideo last found nothing loaded and asked for loads.
    std::optional<std::int64_t> m_rewardedLoadFrame;
    // Rewarded ads replaced by a newer request: one may still be on screen and owe its earned
    // and closed events, so each is kept until it can send none.
    std::vector<Request> m_replacedRewarded;
};

}  // namespace game
