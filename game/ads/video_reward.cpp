#include "game/ads/video_reward.h"

#include <string>

#include "engine/core/log.h"
#include "game/ads/new_watch_video.h"
#include "game/state/level_record.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"
#include "kits/analytics/analytics.h"

namespace game {
namespace {

constexpr int kLastStoryLevel = 4;
constexpr int kHighestSavedQuest = 9;

void logSkip(engine::World& world, const char* mode, int number) {
    engine::log().info("ads", std::string(mode) + "  Skip_Level_No" + std::to_string(number));
    if (auto* analytics = world.system<kits::Analytics>()) {
        analytics->logEvent(mode, "Skip_Level_No", number);
    }
}

void grantLevelSkip(engine::World& world, SavedState& saved) {
    const LevelRecord& record = LevelRecord::of(world);
    if (!keys::isStoryMode(saved.getInt(keys::kStoryMode))) {
        // Past the last level every level is open already; more would mean nothing.
        const int quest = saved.getInt(keys::kSavedQuest);
        saved.setInt(keys::kSavedQuest, std::min(saturatingAdd(quest, 1), kHighestSavedQuest));
        saved.deleteKey(keys::kSkipLevelAsked);
        saved.deleteKey(keys::kSkipLevelVideo);
        world.loadScene("crazylevelscene");
        // When no level-mode level is the last run (none yet, or a story run since), the level
        // about to be played is the one skipped.
        logSkip(world, "Level_Mode",
                record.levelID().value_or(saturatingAdd(saved.getInt(keys::kLevel), 1)));
        return;
    }
    // The story goes round, as it does after its last level.
    const int skipped = record.storylevel().value_or(saved.getInt(keys::kStoryLevel));
    const int next = saturatingAdd(saved.getInt(keys::kStoryLevel), 1);
    saved.setInt(keys::kStoryLevel, next > kLastStoryLevel ? 0 : next);
    saved.deleteKey(keys::kSkipLevelAsked);
    saved.deleteKey(keys::kSkipLevelVideo);
    world.loadScene("inapppurchase");
    logSkip(world, "Story_Mode", skipped);
}

}  // namespace

VideoRewardTally& VideoRewardTally::of(engine::World& world) {
    if (auto* tally = world.system<VideoRewardTally>()) return *tally;
    return world.addSystem<VideoRewardTally>();
}

void grantVideoReward(engine::World& world) {
    VideoRewardTally::of(world).count();
    SavedState saved = SavedState::of(world);
    // Each payment and the deletion of the context that asked for it reach the save together:
    // a process killed in between would pay the coins and keep the context, so the next video
    // of any kind would pay again (or skip another level).
    auto together = saved.batch();
    if (NewWatchVideo::freeconbool) {
        saved.addInt(keys::kTotalScore, 10);
        NewWatchVideo::freeconbool = false;
    }
    if (saved.getInt(keys::kPlayerVideo) == 1) {
        saved.addInt(keys::kTotalScore, 100);
        saved.deleteKey(keys::kPlayerVideo);
    }
    if (saved.getInt(keys::kSkipLevelVideo) == 1) grantLevelSkip(world, saved);
}

}  // namespace game
