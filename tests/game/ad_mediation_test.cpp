#include <algorithm>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/ads/fallback_ads_manager.h"
#include "game/ads/mediation_manager.h"
#include "game/ads/new_watch_video.h"
#include "game/state/level_record.h"
#include "game/state/saved_state.h"
#include "kits/ads/fallback_ad_network.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "kits/analytics/analytics.h"
#include "scenes/game_scenes.h"
#include "tests/support/engine_fixture.h"

namespace {

using game::FallbackAdsManager;
using game::MediationManager;

// The ad managers as the game's first scene holds them, with the networks answering at once
// unless a test slows them down.
class AdMediationTest : public testing::Test, public testing_support::EngineFixture {
  protected:
    // The systems must exist before the scene loads, because the managers in it use them and the
    // accessors below dereference them unchecked.
    AdMediationTest() {
        scenes::addGameSystems(engine, std::nullopt);
        settings().latency = 0.0;
        // A skip reward loads this scene by name, so the name has to be registered; an empty scene
        // is enough.
        world().registerScene("crazylevelscene", [](engine::Scene&) {});
        world().registerScene("inapppurchase", [](engine::Scene&) {});
        // This flag is static and outlives the world, so a value left by one test would otherwise
        // pay out in the next.
        game::NewWatchVideo::freeconbool = false;
        // Log lines from before this point are left out of the first count.
        mark = engine::log().lastSequence();
    }
    void SetUp() override { loadScene("MainMenu", addManagers); }

    // Static and free of fixture state, so a test can hand it to loadScene again and enter the
    // first scene a second time.
    static void addManagers(engine::Scene& scene) {
        auto& ads = scene.createObject("MediationManager");
        auto& manager = ads.addComponent<MediationManager>();
        // Every unit has its own readable id, so a failing expectation shows which one was on
        // screen.
        manager.banner_Id_0 = "top-0";
        manager.banner_Id_1 = "top-1";
        manager.banner_Id_2 = "top-2";
        manager.nativeBanner_Id_0 = "mrec-0";
        manager.nativeBanner_Id_1 = "mrec-1";
        manager.nativeBanner_Id_2 = "mrec-2";
        manager.interstitial_Id_0 = "inter-0";
        manager.interstitial_Id_1 = "inter-1";
        manager.interstitial_Id_2 = "inter-2";
        manager.rewardedVideo_Id = "reward";
        scene.createObject("FallbackAdsManager").addComponent<FallbackAdsManager>().GAME_ID =
            "4242";
    }

    // The networks share these settings, and tests change them midway: a new fill value decides
    // the requests that follow.
    kits::ads::AdSettings& settings() { return *world().system<kits::ads::AdSettings>(); }
    kits::ads::MobileAdsSdk& sdk() { return *world().system<kits::ads::MobileAdsSdk>(); }
    kits::ads::FallbackAdNetwork& fallback() {
        return *world().system<kits::ads::FallbackAdNetwork>();
    }
    // Dereferences the instance, so a scene with the manager must have been loaded first.
    MediationManager& manager() { return *MediationManager::Instance; }
    // The returned object is a view onto the world's saved values: what one temporary writes, the
    // next one reads.
    game::SavedState saved() { return game::SavedState::of(world()); }
    // Gives "kind:unit", "fallback:placement", or an empty string when nothing is on screen. The
    // main network is asked first, so its ad hides a fallback one in the result.
    std::string showing() {
        if (auto ad = sdk().showing()) return ad->kind + ":" + ad->unit;
        if (auto placement = fallback().showing()) return "fallback:" + *placement;
        return "";
    }
    // Returns the lines since the previous call and moves the mark on. Tests that count several
    // messages must keep one result, and a bare call throws away what was logged so far.
    std::vector<std::string> logged() {
        std::vector<std::string> lines;
        for (const auto& line : engine::log().linesAfter(mark)) lines.push_back(line.message);
        mark = engine::log().lastSequence();
        return lines;
    }
    static long countOf(const std::vector<std::string>& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    }
    // Shows the rewarded video and lets the viewer watch it to the end.
    void watchRewardedVideo() {
        // Needs a rewarded ad that has already loaded: with none, the call shows nothing and the
        // assertion below fails.
        manager().ShowRewardedVideo();
        frames();
        // A failure here leaves only this helper; the calling test goes on with its own
        // expectations.
        ASSERT_EQ(showing(), "rewarded:reward");
        // The reward reaches its handler through the queue that a frame drains, so nothing is paid
        // until the next line.
        sdk().earn();
        frames();
    }

    std::uint64_t mark = 0;
};

TEST_F(AdMediationTest, SetUpReportsAdaptersAndLoadsEveryUnitAndBothPlacements) {
    // Lets the managers' set-up run and the networks' answers reach the handlers.
    frames(2);
    const auto lines = logged();
    EXPECT_EQ(countOf(lines, "Adapter: HouseAdsAdapter is initialized."), 1);
    EXPECT_EQ(countOf(lines, "HandleAdLoaded event received"),
              6);  // three banners, three interstitials
    EXPECT_EQ(countOf(lines, "HandleRewardedAdLoaded event received"), 1);
    EXPECT_EQ(countOf(lines, "Init Success"), 1);
    EXPECT_EQ(countOf(lines, "Load Success: video"), 1);
    EXPECT_EQ(countOf(lines, "Load Success: rewardedVideo"), 1);
    EXPECT_TRUE(sdk().banners().empty()) << "requested banners stay hidden until shown";

    manager().ShowTopBanner();
    manager().ShowNativeBanner();
    // The list holds visible banners only, in the order they were shown; with nothing else chosen,
    // unit 0 of each kind is used.
    EXPECT_EQ(sdk().banners(), (std::vector<std::string>{"top:top-0", "mrec:mrec-0"}));
    manager().HideNativeBanner();
    EXPECT_EQ(sdk().banners(), (std::vector<std::string>{"top:top-0"}));
}

TEST_F(AdMediationTest, TopBannerShowsViewZeroEvenWhenItFailedToLoad) {
    settings().sdkFill = false;
    frames(2);
    // Three banners and three interstitials make six; the rewarded unit's failure is not counted
    // under this message.
    EXPECT_EQ(
        countOf(logged(),
                "HandleFailedToReceiveAd event received with message: Code: 3, Message: No fill."),
        6);
    manager().ShowTopBanner();
    EXPECT_EQ(sdk().banners(), (std::vector<std::string>{"top:top-0"}));
}

TEST_F(AdMediationTest, BannersAskedForBeforeSetUpAreRequestedAndShowLater) {
    // Still the frame of the load: the manager has woken, its set-up has not run.
    MediationManager& early = manager();
    // The views do not exist yet, so this call creates and requests all three but shows none. The
    // second ask finds them and shows view 0.
    early.ShowTopBanner();
    EXPECT_TRUE(early.bannerView0 && early.bannerView1 && early.bannerView2);
    EXPECT_TRUE(sdk().banners().empty());
    early.ShowTopBanner();
    EXPECT_EQ(sdk().banners(), (std::vector<std::string>{"top:top-0"}));
}

TEST_F(AdMediationTest, InterstitialFallsBackWhenNoneIsLoadedAndClosingOneReloadsAllThree) {
    settings().sdkFill = false;
    frames(2);
    // The fallback placement already loaded once during set-up. Dropping that line makes the one
    // counted below the load caused by this ask.
    logged();
    manager().ShowInterstitial();
    frames();
    EXPECT_EQ(showing(), "");
    EXPECT_EQ(countOf(logged(), "Load Success: video"), 1) << "the fallback was asked to load";

    settings().sdkFill = true;
    // A changed fill setting does not revive failed requests, so one ask is spent on new ones and
    // the next can show a unit.
    manager().ShowInterstitial();  // still nothing loaded: requests again
    frames();
    manager().ShowInterstitial();
    EXPECT_EQ(showing(), "interstitial:inter-0");
    frames(3);
    EXPECT_EQ(showing(), "interstitial:inter-0") << "the game stands still behind the ad";
    // Discarded while the ad is still up, and yet the opened event is counted below: its handler
    // does not run until the ad has closed.
    logged();
    sdk().close();
    frames(2);
    const auto lines = logged();
    EXPECT_EQ(countOf(lines, "HandleAdOpened event received"), 1);
    EXPECT_EQ(countOf(lines, "HandleAdClosed event received"), 1);
    EXPECT_EQ(countOf(lines, "HandleAdLoaded event received"), 3)
        << "all three units were reloaded";
}

// One earned video pays all contexts together: 5 already there, 10 for the free-coin flag and 100
// for "player" make 115. Both contexts are then cleared so that they cannot pay twice.
TEST_F(AdMediationTest, OneVideoPaysEveryPendingCoinContext) {
    frames(2);
    game::NewWatchVideo::freeconbool = true;
    saved().setInt("player", 1);
    saved().setInt("TotalScore", 5);
    logged();
    watchRewardedVideo();
    frames();  // the second fresh request loads
    EXPECT_EQ(saved().getInt("TotalScore"), 115);
    EXPECT_FALSE(game::NewWatchVideo::freeconbool);
    EXPECT_FALSE(saved().hasKey("player"));
    const auto lines = logged();
    EXPECT_EQ(countOf(lines, "HandleRewardedAdOpening event received"), 1);
    EXPECT_EQ(countOf(lines, "HandleRewardedAdClosed event received"), 1);
    EXPECT_EQ(countOf(lines, "HandleRewardedAdLoaded event received"), 2)
        << "opening and closing each request one";
}

TEST_F(AdMediationTest, ContextSurvivesAVideoThatNeverPaysAndIsPaidByTheNextOne) {
    settings().sdkFill = false;
    frames(2);
    game::NewWatchVideo::freeconbool = true;
    // The ask finds nothing to show but must leave the flag alone, since the viewer has not been
    // paid yet.
    manager().ShowRewardedVideo();  // nothing loaded: nothing shown, nothing paid
    frames();
    EXPECT_EQ(showing(), "");
    EXPECT_TRUE(game::NewWatchVideo::freeconbool);

    settings().sdkFill = true;
    // The first ask only requests an ad; after a frame has delivered it, the second can show it.
    manager().ShowRewardedVideo();
    frames();
    manager().ShowRewardedVideo();
    sdk().failShow();
    frames();
    EXPECT_TRUE(game::NewWatchVideo::freeconbool);
    EXPECT_EQ(countOf(logged(),
                      "HandleRewardedAdFailedToShow event received with message: the ad could not "
                      "be presented"),
              1);

    manager().ShowRewardedVideo();
    // Closing without earning first leaves the context pending.
    sdk().close();  // closed before the end: no reward
    frames();
    EXPECT_TRUE(game::NewWatchVideo::freeconbool);

    saved().setInt("player", 1);
    watchRewardedVideo();
    // The flag that survived three attempts pays its 10 along with the 100 for "player".
    EXPECT_EQ(saved().getInt("TotalScore"), 110);
}

// Asks in the same instant (one press bound to two handlers) with nothing loaded make one load
// of each network; an ask in a later frame loads again.
TEST_F(AdMediationTest, RewardedAsksOfOneInstantLoadOnce) {
    // With both networks empty no ask can be met from a loaded ad, so each one would go on to
    // request a load.
    settings().sdkFill = false;
    settings().fallbackFill = false;
    frames(2);
    // The second round shows that the guard lifts with the next frame and does not block loading
    // for good.
    for (int frame = 1; frame <= 2; ++frame) {
        // Set-up has already asked for loads, so the test compares differences and not totals.
        const int sdkBefore = sdk().loadsAsked("rewarded");
        const int fallbackBefore = fallback().loadsAsked("rewardedVideo");
        manager().ShowRewardedVideo();
        manager().ShowRewardedVideo();
        EXPECT_EQ(sdk().loadsAsked("rewarded") - sdkBefore, 1) << frame;
        EXPECT_EQ(fallback().loadsAsked("rewardedVideo") - fallbackBefore, 1) << frame;
        frames();
    }
    EXPECT_EQ(showing(), "");
}

TEST_F(AdMediationTest, LevelSkipInLevelModeOpensOneMoreLevelAndIsPaidOnce) {
    frames(2);
    // "SavedQuest" counts the opened levels and goes from 3 to 4. "Level" starts from zero, so 2
    // means level 3, which is the number the event must carry.
    saved().setInt("SavedQuest", 3);
    saved().setInt("Level", 2);
    saved().setInt("skplvl", 1);
    saved().setInt("skiplevel", 1);
    auto* analytics = world().system<kits::Analytics>();
    // Taking the events empties the list, so the comparison below sees just the skip.
    analytics->takeEvents();
    logged();
    manager().ShowRewardedVideo();
    frames();
    sdk().earn();
    engine.frame(kFrame);  // the grant, and the load it asks for at the end of this frame
    EXPECT_EQ(saved().getInt("SavedQuest"), 4);
    EXPECT_FALSE(saved().hasKey("skplvl"));
    EXPECT_FALSE(saved().hasKey("skiplevel"));
    EXPECT_EQ(world().activeScene()->name(), "crazylevelscene");
    // No level has run in this process: the level about to be played is the one skipped.
    EXPECT_EQ(analytics->takeEvents(), (std::vector<std::string>{"Level_Mode Skip_Level_No=3"}));
    EXPECT_EQ(countOf(logged(), "Level_Mode  Skip_Level_No3"), 1);
    ASSERT_EQ(MediationManager::Instance, &manager()) << "the manager survived the load";
    frames(2);  // a fresh rewarded ad loads

    saved().setInt("player", 1);
    watchRewardedVideo();
    EXPECT_EQ(saved().getInt("TotalScore"), 100);
    // The skip keys were removed when they paid, so this video gives its 100 coins and opens no
    // further level.
    EXPECT_EQ(saved().getInt("SavedQuest"), 4) << "a later garage video skips nothing";

    // In story mode, with still no level run, the story level about to be played is skipped.
    frames(2);
    saved().setInt("StoryMode", 1);
    // Unlike "Level", the story number is used as it stands: the event names 2, and the saved
    // value then moves on to 3.
    saved().setInt("storylevel", 2);
    saved().setInt("skplvl", 1);
    analytics->takeEvents();
    watchRewardedVideo();
    EXPECT_EQ(saved().getInt("storylevel"), 3);
    EXPECT_EQ(analytics->takeEvents(), (std::vector<std::string>{"Story_Mode Skip_Level_No=2"}));
}

TEST_F(AdMediationTest, SkipRewardsStayWithinTheGamesLevelsAndNameTheLastLevelRun) {
    frames(2);
    struct Case {
        // The level number in the event comes from this record if the last run was in the mode
        // being skipped, and from the saved values otherwise.
        int lastRunMode, lastLevelID, lastStoryLevel;  // the run the level scene recorded
        int storyMode, savedQuest, storylevel, wantQuest, wantStory;
        const char* event;
    };
    // The first two cases sit at the upper limits: "SavedQuest" stays at 9 and "storylevel" at 4,
    // though the skip is still reported. In the third the level that was run, 4, is named while
    // the saved story level moves from 2 to 3.
    for (const Case c : {
             Case{0, 10, 0, 0, 9, 0, 9, 0, "Level_Mode Skip_Level_No=10"},
             Case{1, 0, 4, 1, 0, 4, 0, 0, "Story_Mode Skip_Level_No=4"},
             Case{1, 0, 4, 1, 0, 2, 0, 3, "Story_Mode Skip_Level_No=4"},
             // A stray mode value is story mode here as everywhere else.
             Case{2, 0, 3, 2, 5, 1, 5, 2, "Story_Mode Skip_Level_No=3"},
             // After a story run a level-mode skip names the level about to be played ("Level"
             // 0 + 1), not a level of an earlier run.
             Case{1, 0, 3, 0, 5, 3, 6, 3, "Level_Mode Skip_Level_No=1"},
             // After a level run a story skip names the story level about to be played.
             Case{0, 7, 0, 1, 6, 2, 6, 3, "Story_Mode Skip_Level_No=2"},
         }) {
        // Must come before the video, because the reward reads the record when it is paid. It
        // replaces the record of the previous round.
        game::LevelRecord::of(world()).record(c.lastRunMode, c.lastLevelID, c.lastStoryLevel);
        saved().setInt("StoryMode", c.storyMode);
        saved().setInt("SavedQuest", c.savedQuest);
        saved().setInt("storylevel", c.storylevel);
        // The previous round's reward removed this key, so it has to be set again.
        saved().setInt("skplvl", 1);
        world().system<kits::Analytics>()->takeEvents();
        watchRewardedVideo();
        EXPECT_EQ(saved().getInt("SavedQuest"), c.wantQuest) << c.storyMode;
        EXPECT_EQ(saved().getInt("storylevel"), c.wantStory) << c.storyMode;
        EXPECT_EQ(world().system<kits::Analytics>()->takeEvents(),
                  std::vector<std::string>{c.event});
        EXPECT_FALSE(saved().hasKey("skplvl"));
        // Gives the next rewarded ad time to load; without one the following round could not show
        // a video.
        frames();
    }
}

// "skiplevel" is cleared along with a paid "skplvl", but by itself it is no pending context: the
// video opens no level and the key stays.
TEST_F(AdMediationTest, SkipLevelAloneIsNoReward) {
    frames(2);
    saved().setInt("skiplevel", 1);
    watchRewardedVideo();
    EXPECT_TRUE(saved().hasKey("skiplevel"));
    EXPECT_EQ(saved().getInt("SavedQuest"), 0);
}

// On the fallback network a skipped show pays just like a completed one, so two rounds of 100
// coins make 200.
TEST_F(AdMediationTest, FallbackShowsPayPendingContextsCompletedOrSkipped) {
    frames(2);
    for (const auto state : {kits::ads::FallbackAdNetwork::CompletionState::Completed,
                             kits::ads::FallbackAdNetwork::CompletionState::Skipped}) {
        // The previous round's payment removed the key, so each outcome has to earn its own 100.
        saved().setInt("player", 1);
        FallbackAdsManager::Instance->ShowInterstialAd();
        frames();
        ASSERT_EQ(showing(), "fallback:video");
        fallback().finish(state);
        frames();
        EXPECT_FALSE(saved().hasKey("player"));
        FallbackAdsManager::Instance
            ->LoadInterstialAd();  // a shown placement is not reloaded on its own
        frames();
    }
    EXPECT_EQ(saved().getInt("TotalScore"), 200);
    const auto lines = logged();
    EXPECT_EQ(countOf(lines, "OnShowComplete: COMPLETED video"), 1);
    EXPECT_EQ(countOf(lines, "OnShowComplete: SKIPPED video"), 1);

    FallbackAdsManager::Instance->ShowRewardedAd();
    FallbackAdsManager::Instance->ShowRewardedAd();  // already on screen
    frames();
    // Both asks are logged, including the one made while the placement was already showing.
    EXPECT_EQ(countOf(logged(), "RewardedVideoCalled"), 2);
}

TEST_F(AdMediationTest, ASecondManagerRemovesItselfAndTheFirstKeepsItsAds) {
    frames(2);
    // Kept to compare identity later: the instance must still be this very object, not an equal
    // new one.
    MediationManager* first = &manager();
    FallbackAdsManager* firstFallback = FallbackAdsManager::Instance.get();
    logged();
    settings().latency = 0.1;            // the duplicate's initialisation answers after it is gone
    loadScene("MainMenu", addManagers);  // entering the first scene again builds new managers
    // Ten frames of 1/60 s last longer than the 0.1 s latency, so the late answer falls within the
    // test.
    frames(10);
    EXPECT_EQ(MediationManager::Instance, first);
    EXPECT_EQ(FallbackAdsManager::Instance, firstFallback);
    EXPECT_EQ(world().findObjectsOfType<MediationManager>(true).size(), 1u);
    EXPECT_EQ(world().findObjectsOfType<FallbackAdsManager>(true).size(), 1u);
    // Read once and counted twice, since a second read would come back empty.
    const auto lines = logged();
    EXPECT_EQ(countOf(lines, "HandleAdLoaded event received"), 0) << "no second set-up";
    EXPECT_EQ(countOf(lines, "Init Success"), 0) << "the duplicate's own callback went with it";
    first->ShowInterstitial();
    // No frame passes between the ask and this check, so the ad must have been loaded before the
    // scene was entered again.
    EXPECT_EQ(showing(), "interstitial:inter-0") << "the loaded ads were kept";
}

// The networks call back from their own threads, and so may anything else; the handlers run
// on the game thread only, one after another, when the frame drains the queue.
TEST_F(AdMediationTest, CallbacksFromManyThreadsReachTheHandlersOnlyOnTheGameThread) {
    // Finishes set-up first, so the frame drained below has just the posted rewards to deal with.
    frames(2);
    const auto gameThread = std::this_thread::get_id();
    // Atomic because, if a handler did run on a posting thread, several threads could count at
    // once.
    std::atomic<int> offThread{0};
    constexpr int kThreads = 8, kEach = 50;
    std::vector<std::thread> networks;
    for (int t = 0; t < kThreads; ++t) {
        networks.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                // The posted call refers to the test's own variables and to nothing local to the
                // posting thread, which has ended by the time the call runs.
                world().mainThread().post([&] {
                    if (std::this_thread::get_id() != gameThread) ++offThread;
                    // A reward uses up the flag, so each call sets it again. If two calls
                    // overlapped, one could clear the flag of the other and its coins would be
                    // lost.
                    game::NewWatchVideo::freeconbool = true;
                    manager().HandleUserEarnedReward("coins", 10);
                });
            }
        });
    }
    // After the joins all 8 * 50 = 400 calls are queued, so the zero checked next means that none
    // has run, not that some are still to be posted.
    for (auto& network : networks) network.join();
    EXPECT_EQ(saved().getInt("TotalScore"), 0) << "nothing runs before the frame drains the queue";
    frames();
    EXPECT_EQ(offThread.load(), 0);
    // 400 calls of 10 coins make 4000; a lost call would lower the sum and a repeated one would
    // raise it.
    EXPECT_EQ(saved().getInt("TotalScore"), kThreads * kEach * 10) << "no reward lost or doubled";
}

// An ad belongs to its handle: however the handle lets go of it while its load is due, its
// events stop; a handle moved elsewhere keeps the ad and its events.
TEST_F(AdMediationTest, AnAdLetGoByItsHandleWithALoadDueDeliversNothing) {
    using Ad = kits::ads::MobileAdsSdk::Ad;
    const struct {
        const char* how;
        void (*letGo)(Ad& ad, kits::ads::MobileAdsSdk& sdk);
        int delivered;
    } cases[] = {
        {"dropped", [](Ad& ad, kits::ads::MobileAdsSdk&) { Ad dropped = std::move(ad); }, 0},
        {"emptied", [](Ad& ad, kits::ads::MobileAdsSdk&) { ad = Ad{}; }, 0},
        {"replaced", [](Ad& ad, kits::ads::MobileAdsSdk& sdk) { ad = sdk.createInterstitial("x"); },
         0},
        {"moved and kept",
         [](Ad& ad, kits::ads::MobileAdsSdk&) {
             Ad kept = std::move(ad);
             ad = std::move(kept);
         },
         1},
    };
    for (const auto& c : cases) {
        int delivered = 0;
        Ad ad = sdk().createInterstitial("inter-0");
        ad.events().loaded = [&delivered] { ++delivered; };
        ad.events().failedToLoad = [&delivered](const std::string&) { ++delivered; };
        ad.load({});
        c.letGo(ad, sdk());
        frames(2);
        EXPECT_EQ(delivered, c.delivered) << c.how;
    }
}

// A banner on screen goes with its handle.
TEST_F(AdMediationTest, ABannerOnScreenLeavesItWithItsHandle) {
    {
        auto banner = sdk().createBanner("top-x", kits::ads::MobileAdsSdk::BannerSize::Smart, {});
        banner.show();
        EXPECT_EQ(sdk().banners(), (std::vector<std::string>{"top:top-x"}));
    }
    EXPECT_TRUE(sdk().banners().empty());
}

// The networks' jobs hold on to their settings and run as soon as they are due: a whole game
// torn down with loads due on both networks' threads goes cleanly (the sanitizers watch), and
// nothing is delivered after it has gone.
TEST(AdNetworksTeardownTest, AGameGoesCleanlyWithLoadsDueOnTheNetworksThreads) {
    for (int round = 0; round < 20; ++round) {
        int delivered = 0;
        kits::ads::MobileAdsSdk::Ad outliving;  // a handle kept past the whole game
        {
            engine::Engine engine;
            scenes::addGameSystems(engine, std::nullopt);
            engine::World& world = engine.world();
            world.system<kits::ads::AdSettings>()->latency = 0.0;
            auto& sdk = *world.system<kits::ads::MobileAdsSdk>();
            auto interstitial = sdk.createInterstitial("inter-0");
            interstitial.events().loaded = [&delivered] { ++delivered; };
            interstitial.load({});
            outliving = sdk.createRewarded("reward");
            outliving.events().loaded = [&delivered] { ++delivered; };
            outliving.load({});
            auto listener = std::make_shared<kits::ads::FallbackAdNetwork::LoadListener>();
            listener->loaded = [&delivered](const std::string&) { ++delivered; };
            world.system<kits::ads::FallbackAdNetwork>()->load("video", listener);
        }
        EXPECT_EQ(delivered, 0) << "round " << round;
        EXPECT_TRUE(outliving.isFinished());
        EXPECT_FALSE(outliving.isLoaded());
    }
}

}  // namespace
