#include "game/ads/watchvideo.h"

#include "game/ads/mediation_manager.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {

void watchvideo::watchVideo() {
    // The reward context first: the video's reward reads it.
    SavedState::of(world()).setInt(keys::kSkipLevelVideo, 1);
    if (MediationManager* ads = MediationManager::Instance.get()) {
        ads->HideNativeBanner();
        ads->ShowRewardedVideo();
    }
}

}  // namespace game
