#pragma once

#include <optional>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "kits/ads/fallback_ad_network.h"
#include "kits/ads/mobile_ads_sdk.h"

namespace kits::ads {

/// What the ad networks put on screen, drawn over the game's interface as labelled placeholders:
/// the top banner strip, the medium rectangle (in the bottom-left corner, clear of every
/// control of the game), and full-screen ads with a close control. A
/// rewarded ad pays once its countdown has run; closed earlier, it pays nothing. The objects live
/// in the scene that survives loads and, like real ads, take presses inside their rectangles.
class AdOverlay {
  public:
    /// Seconds of real time a rewarded ad must be watched before it can be earned.
    static constexpr double kRewardSeconds = 5.0;

    AdOverlay(engine::World& world, MobileAdsSdk& sdk, FallbackAdNetwork& fallback);

    /// Brings the placeholders up to date with the networks; once per frame, covered or not.
    void refresh(double realSeconds);
    /// The viewer presses the full-screen ad's close control.
    void closePressed();

  private:
    bool rewardReady() const;

    MobileAdsSdk& m_sdk;
    FallbackAdNetwork& m_fallback;
    engine::Ref<engine::GameObject> m_topBanner;
    engine::Ref<engine::Text> m_topLabel;
    engine::Ref<engine::GameObject> m_mediumRectangle;
    engine::Ref<engine::Text> m_mediumLabel;
    engine::Ref<engine::GameObject> m_fullScreen;
    engine::Ref<engine::Text> m_fullScreenTitle;
    engine::Ref<engine::Text> m_fullScreenLabel;
    engine::Ref<engine::Text> m_countdown;
    std::optional<ShowingAd> m_shown;
    double m_shownAt = 0.0;
    double m_now = 0.0;
};

}  // namespace kits::ads
