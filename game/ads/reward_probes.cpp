/*
 * Registers named getters and callable operations for the reward components with the engine's
 * reflection.
 */
#include "game/ads/reward_probes.h"

#include "engine/scene/reflection.h"
#include "game/ads/coin_rewards.h"
#include "game/ads/daily_reward_manage.h"
#include "game/ads/new_watch_video.h"
#include "game/ads/time_reward.h"
#include "game/ads/watchvideo.h"

namespace game {

void registerRewardProbes(engine::Reflection& r) {
    // Probe names are separate string literals, so renaming a member does not rename its probe.
    // The getters take const components and return values, so reading one changes nothing.
    r.probe<DailyRewardManage>("Days", [](const DailyRewardManage& d) { return d.Days; });
    r.probe<DailyRewardManage>("timeRemaining", [](const DailyRewardManage& d) {
        return static_cast<double>(d.timeRemaining);
    });
    r.probe<CoinRewards>("timeRemaining",
                         [](const CoinRewards& c) { return static_cast<double>(c.timeRemaining); });
    r.probe<TimeReward>("timecount", [](const TimeReward& t) { return t.timecount; });
    r.probe<timescripit>("timeInMinutes", [](const timescripit& t) { return t.timeInMinutes; });

    // These bind the components' own methods, so an operation has the same effects as that method
    // has in play, including any payment.
    r.operation(ENGINE_OP(DailyRewardManage, AvailDailyReward));
    r.operation(ENGINE_OP(DailyRewardManage, dailyrewardbtn));
    r.operation(ENGINE_OP(OffDailyReward, offDReward));
    r.operation(ENGINE_OP(NewWatchVideo, freecoins));
    r.operation(ENGINE_OP(CoinRewards, AvailDailyReward));
    r.operation(ENGINE_OP(timescripit, tim));
    r.operation(ENGINE_OP(TimeReward, ClaimReward));
    r.operation(ENGINE_OP(watchvideo, watchVideo));
}

}  // namespace game
