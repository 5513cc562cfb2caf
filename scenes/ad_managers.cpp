/*
 * Creates one object for each of the two ad managers and copies the identifiers from the content
 * constants into their public fields.
 */
#include "scenes/ad_managers.h"

#include "engine/scene/game_object.h"
#include "game/ads/fallback_ads_manager.h"
#include "game/ads/mediation_manager.h"
#include "scenes/content/ad_units.h"

namespace scenes {

void buildAdManagers(engine::Scene& scene) {
    // The fields are filled after addComponent returns, so the component's constructor cannot read
    // them. Array index and field suffix must match, as kBannerUnits[1] goes to banner_Id_1.
    auto& mediation = scene.createObject("MediationManager").addComponent<game::MediationManager>();
    mediation.banner_Id_0 = content::kBannerUnits[0];
    mediation.banner_Id_1 = content::kBannerUnits[1];
    mediation.banner_Id_2 = content::kBannerUnits[2];
    mediation.nativeBanner_Id_0 = content::kNativeBannerUnits[0];
    mediation.nativeBanner_Id_1 = content::kNativeBannerUnits[1];
    mediation.nativeBanner_Id_2 = content::kNativeBannerUnits[2];
    mediation.interstitial_Id_0 = content::kInterstitialUnits[0];
    mediation.interstitial_Id_1 = content::kInterstitialUnits[1];
    mediation.interstitial_Id_2 = content::kInterstitialUnits[2];
    mediation.rewardedVideo_Id = content::kRewardedUnit;
    scene.createObject("FallbackAdsManager").addComponent<game::FallbackAdsManager>().GAME_ID =
        content::kFallbackGameId;
}

}  // namespace scenes
