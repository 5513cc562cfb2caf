#pragma once

namespace content {

// The game's ad-unit identifiers on the mobile ad network and its game id on the second one.
// They name no secret: a published app carries them in its package.
inline constexpr const char* kBannerUnits[3] = {"curbside/banner/top-1", "curbside/banner/top-2",
                                                "curbside/banner/top-3"};
inline constexpr const char* kNativeBannerUnits[3] = {
    "curbside/banner/mrec-1", "curbside/banner/mrec-2", "curbside/banner/mrec-3"};
inline constexpr const char* kInterstitialUnits[3] = {
    "curbside/interstitial-1", "curbside/interstitial-2", "curbside/interstitial-3"};
inline constexpr const char* kRewardedUnit = "curbside/rewarded";
inline constexpr const char* kFallbackGameId = "5512877";

}  // namespace content
