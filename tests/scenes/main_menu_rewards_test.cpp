/*
 * Plays the rewards strip through its buttons and checks the daily calendar, the free-coin videos
 * with their day of cooldown, the timed reward and the coin burst against the save and the texts
 * on screen. Time moves in two ways: frames() runs the engine, while later() shifts the device
 * clock without running a frame. The calendar takes in such a shift only when the screen is loaded
 * again, through open() or launch(). The calendar and the video cooldown wait for the same saved
 * target time, so a claim in one moves the end of the other. What must outlive the app is checked
 * by a launch() on the same folder.
 */
#include "scenes/main_menu_rewards.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/ads/coin_burst.h"
#include "game/ads/coin_rewards.h"
#include "game/ads/daily_reward_manage.h"
#include "game/ads/mediation_manager.h"
#include "game/ads/new_watch_video.h"
#include "game/ads/reward_strip_look.h"
#include "game/ads/time_reward.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"
#include "kits/ads/mobile_ads_sdk.h"
#include "scenes/game_scenes.h"
#include "tests/support/time_zone.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using game::DailyRewardManage;

// Tests turn seconds into frame counts at this rate: 60 frames are one second of engine time.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kHour = 3600.0;
constexpr double kDay = 24 * kHour;

// The rewards strip on its preview screen, on a save kept on disk so that a test can close the
// app and start it again on the same save, as a player does.
class RewardsStripTest : public testing::Test {
  protected:
    RewardsStripTest() {
        // mkdtemp writes the unique ending over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/curbside-rewards-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
    ~RewardsStripTest() override {
        // The engine goes first, so that nothing is still using the save when its folder is
        // deleted.
        engine.reset();
        fs::remove_all(folder);
    }
    void SetUp() override { launch(*engine::parseLocalTime("2026-12-22T10:00:00")); }

    /// Starts the app afresh on the same save, the device's clock at `at`, and opens the screen.
    void launch(engine::LocalTime at) {
        // The old engine is destroyed before the new one is built, so two engines never have the
        // same save folder open at once.
        engine.reset();
        game::NewWatchVideo::freeconbool = false;  // process-wide: a new process starts clear
        engine::EngineOptions options;
        options.clockStart = at;
        options.dataDir = folder;
        engine = std::make_unique<engine::Engine>(std::move(options));
        scenes::addGameSystems(*engine, std::nullopt);
        // Without a wait for the network, an advert asked for is ready within the next few frames,
        // which is why the tests run only two or three before they expect one.
        world().system<kits::ads::AdSettings>()->latency = 0.0;
        scenes::registerGameScenes(world());
        // An empty scene, there so that a test can leave the rewards screen and come back while
        // the app stays up.
        world().registerScene("Elsewhere", [](engine::Scene&) {});
        open();
    }
    /// Loads the screen again (the app stays up) and runs its first frames: the one that
    /// finds it drawn and shows the strip, and the strip's first.
    void open() {
        world().loadScene("RewardsPreview");
        world().endFrame();
        frames(2);
    }
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine->frame(kFrame);
    }
    void later(double seconds) { world().deviceClock().add(seconds); }

    engine::World& world() { return engine->world(); }
    game::SavedState saved() { return game::SavedState::of(world()); }
    int coins() { return saved().getInt(game::keys::kTotalScore); }
    /// The first object of that name, inactive ones included, or a path below it ("a/b").
    engine::GameObject& object(const std::string& path) {
        // Only the first slash splits the path: "panell/myImage" finds the object panell and then
        // asks it for the child myImage.
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        engine::GameObject* found = nullptr;
        world().forEachObject(
            [&](engine::GameObject& o) {
                if (!found && o.name() == first) found = &o;
            },
            true);
        if (found && slash != std::string::npos) found = found->findChild(path.substr(slash + 1));
        if (!found) {
            ADD_FAILURE() << "no " << path;
            static engine::GameObject* none = nullptr;
            return *none;
        }
        return *found;
    }
    engine::Button& button(const std::string& name) {
        return *object(name).getComponent<engine::Button>();
    }
    // Asks the UI system for a reason against the click instead of reading the button's own flag,
    // so this answers whether a player's press would get through.
    bool clickable(const std::string& name) {
        return !engine->ui().whyNotClickable(button(name)).has_value();
    }
    /// A player's press; fails the test when it would not reach the button.
    void press(const std::string& name) {
        // click() runs without this check, so the check has to come first. A failed ASSERT leaves
        // only this helper; the calling test carries on.
        auto why = engine->ui().whyNotClickable(button(name));
        ASSERT_FALSE(why) << name << ": " << *why;
        button(name).click();
    }
    DailyRewardManage& calendar() { return *world().findObjectOfType<DailyRewardManage>(true); }
    game::CoinRewards& cooldown() { return *world().findObjectOfType<game::CoinRewards>(true); }
    // Indices start at zero, so b[0] is day 1 of the week and b[6] is day 7.
    std::string day(int index) { return "b[" + std::to_string(index) + "]"; }
    /// The days a press would reach now, the calendar opened.
    std::vector<int> dueDays() {
        // Day buttons can be reached only with the calendar open. It is left open afterwards, and
        // claimDay allows for that.
        if (!object("panell").activeSelf()) {
            press("dailybtn");
            frames();
        }
        std::vector<int> due;
        for (int i = 0; i < DailyRewardManage::kDaysInWeek; ++i) {
            if (clickable(day(i))) due.push_back(i);
        }
        return due;
    }
    /// Opens the calendar if it is closed, claims `index`, closes the popup; returns the coins.
    int claimDay(int index) {
        if (!object("panell").activeSelf()) press("dailybtn");
        frames();
        // Read just before the press, so the result is the payment itself, whatever the total was.
        const int before = coins();
        press(day(index));
        frames();
        // The popup is closed so that it does not stand in the way of the next press.
        press("claimcoinimageOk_button");
        return coins() - before;
    }
    kits::ads::MobileAdsSdk& sdk() { return *world().system<kits::ads::MobileAdsSdk>(); }
    /// A free-coin press; with `watch`, the video it asks for is watched to its end.
    void pressFreeCoins(bool watch) {
        press("freeCoin");
        frames();
        if (watch) {
            ASSERT_TRUE(sdk().showing()) << "the press asks for a video";
            // Reports the video as watched to its end. The coins arrive in the frame that follows,
            // so callers can read them as soon as this returns.
            sdk().earn();
            frames();
        }
    }

    fs::path folder;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(RewardsStripTest, SevenDaysInARowPayTheWeekAndStartItAgain) {
    EXPECT_TRUE(object("panell").activeInHierarchy()) << "the first visit opens the calendar";
    EXPECT_EQ(saved().getInt(game::keys::kDailyRewardOff), 1);
    const int pays[] = {100, 200, 300, 400, 500, 600, 1000};
    int total = 0;
    for (int i = 0; i < 7; ++i) {
        // Day 1 is due on the first visit without waiting; each later day needs a day on the clock
        // and a reload.
        if (i > 0) {
            later(kDay);
            open();
        }
        EXPECT_EQ(dueDays(), std::vector<int>{i}) << "day " << i + 1;
        const int paid = claimDay(i);
        EXPECT_EQ(paid, pays[i]) << "day " << i + 1;
        EXPECT_EQ(object("claimText").getComponent<engine::Text>()->text,
                  "You Got " + std::to_string(pays[i]) + " Coins");
        EXPECT_EQ(object(day(i)).getComponent<engine::Image>()->sprite, "claimed");
        total += paid;
    }
    // 100 to 600 add up to 2100, and the seventh day's 1000 makes 3100.
    EXPECT_EQ(total, 3100);
    // The last claim removes the saved day counter, while the calendar on screen still holds 7.
    // That is why nothing is due until a reload reads the missing counter as a new week.
    EXPECT_FALSE(saved().hasKey(game::keys::kDays));
    EXPECT_EQ(calendar().Days, 7) << "the screen shows the whole week claimed until it reloads";
    frames(3);
    EXPECT_TRUE(dueDays().empty());

    // A reload a minute later begins the next week at once, though the countdown runs.
    later(60);
    open();
    EXPECT_EQ(dueDays(), std::vector<int>{0});
    // The claim of day 7 set the target a day ahead and one minute has passed, so about 23 hours
    // 59 minutes remain. Day 1 is open all the same, as a new week does not wait for the
    // countdown.
    EXPECT_GT(calendar().timeRemaining, 23 * kHour);
    EXPECT_EQ(claimDay(0), 100);
}

TEST_F(RewardsStripTest, AReturnAfterThreeDaysOpensOnlyTheNextDayUnpaid) {
    claimDay(0);
    later(kDay);
    open();
    claimDay(1);
    later(3 * kDay);
    open();
    // The fill is the share of the wait still to come, so zero means the day is due.
    EXPECT_EQ(object("panell/myImage").getComponent<engine::Image>()->fillAmount(), 0.0f);
    EXPECT_EQ(dueDays(), std::vector<int>{2}) << "missed days are not paid; the week goes on";
    // At a glance: two claimed, the third due, the rest to come.
    const auto& look = *world().findObjectOfType<game::DayStripLook>(true);
    using State = game::DayStripLook::DayState;
    const State shown[] = {State::Claimed, State::Claimed, State::Due,   State::Coming,
                           State::Coming,  State::Coming,  State::Coming};
    const char* lines[] = {"\u2713 Done", "\u2713 Done", "Claim!", "Day 4",
                           "Day 5",       "Day 6",       "Day 7"};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(look.stateOf(i), shown[i]) << i;
        EXPECT_EQ(object(day(static_cast<int>(i)) + "/State").getComponent<engine::Text>()->text,
                  lines[i]);
    }
    EXPECT_EQ(claimDay(2), 300);
}

TEST_F(RewardsStripTest, TheClockSetForwardOpensTheNextDayAtTheNextLoadAndBackwardKeepsItShut) {
    claimDay(0);
    later(kDay + 1);
    frames(5);
    EXPECT_TRUE(dueDays().empty()) << "while the screen stays, only frame time counts";
    open();
    EXPECT_EQ(dueDays(), std::vector<int>{1});

    // This claim sets the target one day ahead. Moving the clock back two days then leaves three
    // days to wait, more than the full circle can show.
    claimDay(1);
    later(-2 * kDay);
    open();
    EXPECT_GT(object("panell/myImage").getComponent<engine::Image>()->fillAmount(), 0.9999f)
        << "three days away: full, and clamped";
    EXPECT_NEAR(calendar().timeRemaining, 3 * kDay, 1.0);
    frames(3);
    EXPECT_TRUE(dueDays().empty());
    // Just under three days remain, yet the text shows no days, only hours, minutes and seconds.
    EXPECT_EQ(object("timer").getComponent<engine::Text>()->text, "23 : 59 : 59");
}

TEST_F(RewardsStripTest, ThreeVideosACycleThenADayOfCooldownThatOutlivesARestart) {
    frames(2);  // the rewarded video loads
    for (int video = 1; video <= 3; ++video) {
        pressFreeCoins(true);
        EXPECT_EQ(coins(), 10 * video);
        // The flag marks a payment that is owed; it is cleared when the coins are paid.
        EXPECT_FALSE(game::NewWatchVideo::freeconbool);
        EXPECT_EQ(saved().getInt(game::keys::kFreeCoin), video);
        frames(2);
    }
    // With three videos counted, this press starts the cooldown instead of a fourth video.
    press("freeCoin");
    EXPECT_FALSE(button("freeCoin").interactable);
    EXPECT_TRUE(saved().hasKey(game::keys::kGotIt));
    EXPECT_FALSE(sdk().showing()) << "the fourth press asks for no video";
    EXPECT_NEAR(cooldown().timeRemaining, kDay, 1.0);
    // Kept because each launch sets the clock anew: the times below are measured from the start of
    // the cooldown and not from the previous launch.
    const auto cooldownStart = world().deviceClock().now();

    launch(cooldownStart + hours{23});
    frames(2);
    EXPECT_FALSE(clickable("freeCoin"));
    // The count stays at three until the cooldown is over; a restart alone does not open a new
    // cycle.
    EXPECT_EQ(saved().getInt(game::keys::kFreeCoin), 3);

    launch(cooldownStart + hours{24} + seconds{2});
    EXPECT_TRUE(clickable("freeCoin")) << "the first frame ends the cooldown";
    EXPECT_FALSE(saved().hasKey(game::keys::kGotIt));
    EXPECT_FALSE(saved().hasKey(game::keys::kFreeCoin));
    frames(2);
    pressFreeCoins(true);
    EXPECT_EQ(coins(), 40);
}

TEST_F(RewardsStripTest, PressesWithoutAWatchedVideoUseUpTheCycleAndTheFlagPaysOnce) {
    auto& ads = *world().system<kits::ads::AdSettings>();
    // Both sources stop filling from now on, but the video loaded at the start is still there for
    // the first press.
    ads.sdkFill = false;
    ads.fallbackFill = false;
    pressFreeCoins(false);  // the video loaded at start shows, and is closed unwatched
    ASSERT_TRUE(sdk().showing());
    sdk().close();
    frames(3);
    // One press is already counted, so these two bring the cycle to three although no video was
    // watched and nothing was paid.
    for (int press = 0; press < 2; ++press) {
        pressFreeCoins(false);
        EXPECT_FALSE(sdk().showing()) << "no video could load";
        frames();
    }
    EXPECT_EQ(saved().getInt(game::keys::kFreeCoin), 3);
    // Still set by the presses that got no video. It is a single flag and not a counter, so the
    // next video earned pays 10 and not 10 for each press.
    EXPECT_TRUE(game::NewWatchVideo::freeconbool);
    EXPECT_EQ(coins(), 0);

    ads.sdkFill = true;
    // Nothing is loaded for this first call. Once filling is allowed again and three frames have
    // passed, the second call has a video to show.
    game::MediationManager::Instance->ShowRewardedVideo();
    frames(3);
    game::MediationManager::Instance->ShowRewardedVideo();
    ASSERT_TRUE(sdk().showing());
    sdk().earn();
    frames();
    EXPECT_EQ(coins(), 10) << "one flag, one payment";
}

TEST_F(RewardsStripTest, ACalendarClaimDuringTheCooldownMovesItsEnd) {
    // Writes the full count straight into the save, so that the next press goes directly into the
    // cooldown.
    saved().setInt(game::keys::kFreeCoin, 3);
    press("freeCoin");
    const auto cooldownStart = world().deviceClock().now();
    later(12 * kHour);
    claimDay(0);  // the calendar's day 1 is due at once

    // The claim at hour 12 moved the shared target to hour 36. At hour 25 the cooldown would have
    // ended, but 11 hours are left.
    launch(cooldownStart + hours{25});
    frames(2);
    EXPECT_FALSE(clickable("freeCoin")) << "the cooldown now ends a day after the claim";
    EXPECT_NEAR(cooldown().timeRemaining, 11 * kHour, 2.0);

    launch(cooldownStart + hours{36} + seconds{2});
    EXPECT_TRUE(clickable("freeCoin"));
    EXPECT_FALSE(saved().hasKey(game::keys::kGotIt));
}

TEST_F(RewardsStripTest, TheTimedRewardsLockHoldsAcrossLoadsAndEndsWithTheApp) {
    frames();
    ASSERT_TRUE(clickable("claimButtom"));
    press("claimButtom");
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(saved().getInt(game::keys::kAddMoreTime), 2);
    EXPECT_TRUE(object("claimPanel").activeInHierarchy());
    frames();
    // One frame has taken a sliver off the half hour, so the text already shows 29 : 59.
    EXPECT_EQ(object("displayText").getComponent<engine::Text>()->text, "29 : 59");
    game::TimeReward* first = game::TimeReward::instance.get();
    ASSERT_NE(first, nullptr);

    // Leaving the screen and coming back must keep the same object with its running lock. A second
    // one made by the reload would start unlocked and pay again.
    for (const char* scene : {"Elsewhere", "RewardsPreview"}) {
        world().loadScene(scene);
        world().endFrame();
        frames(2);
    }
    EXPECT_EQ(game::TimeReward::instance.get(), first);
    EXPECT_EQ(world().findObjectsOfType<game::TimeReward>(true).size(), 1u);
    EXPECT_FALSE(clickable("claimButtom"));
    EXPECT_EQ(first->timecount, 2);

    // Unlike the calendar, this lock follows the device clock without a reload: after 29 minutes a
    // little is left, and one more minute ends it.
    later(29 * 60);
    frames();
    EXPECT_FALSE(clickable("claimButtom"));
    later(60);
    frames();
    EXPECT_TRUE(clickable("claimButtom"));

    press("claimButtom");
    launch(world().deviceClock().now() + minutes{1});
    EXPECT_TRUE(clickable("claimButtom")) << "the lock lives in memory only";
    // The number of claims is saved and goes on to 3 in the new process, though the lock itself is
    // gone.
    EXPECT_EQ(game::TimeReward::instance->timecount, 3);
}

TEST_F(RewardsStripTest, TwoPressesInOneFramePayOnce) {
    // Both presses land before any frame runs, as a double tap between two frames does; the
    // button's own flag would stop the second only from the next frame's press on.
    frames(2);
    // click() is called directly, past the check in press(), so that the second press reaches the
    // handler whatever the first one has changed on screen.
    button(day(0)).click();
    button(day(0)).click();
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(saved().getInt(game::keys::kDays), 1);
    press("claimcoinimageOk_button");

    button("claimButtom").click();
    button("claimButtom").click();
    EXPECT_EQ(coins(), 110);
    EXPECT_EQ(saved().getInt(game::keys::kAddMoreTime), 2);
    press("claimPanelOk_button");

    // Both presses fall between the same two frames and count as one, so a double tap does not use
    // up two of the three videos.
    press("freeCoin");
    press("freeCoin");
    EXPECT_EQ(saved().getInt(game::keys::kFreeCoin), 1);
    frames();
    // The video is closed unwatched, so the press after it is judged only by the count and not by
    // a payment.
    sdk().close();
    frames();
    press("freeCoin");
    EXPECT_EQ(saved().getInt(game::keys::kFreeCoin), 2) << "a press of a later frame counts";
}

TEST_F(RewardsStripTest, PaidCoinsBurstOutWithTheAmount) {
    frames();
    claimDay(0);
    const auto* burst = world().findObjectOfType<game::CoinBurst>(true);
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->bursting());
    EXPECT_EQ(burst->lastGain(), 100);
    EXPECT_EQ(object("Amount").getComponent<engine::Text>()->text, "+100");
    // Runs the whole length of the burst at 60 frames a second; the two extra frames cover the
    // fraction the cast cuts off and the frame that hides the amount.
    frames(static_cast<int>(game::CoinBurst::kSeconds * 60) + 2);
    EXPECT_FALSE(burst->bursting());
    EXPECT_FALSE(object("Amount").activeSelf());
}

TEST_F(RewardsStripTest, ABurstShowsTheWholeRiseAndNoneForADrop) {
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
    // The rises do not fit in 32 bits: from the lowest value to 0 is 2147483648, one more than the
    // highest value. The drop from highest to lowest would wrap round to a gain of 1 in 32 bits,
    // so it must be seen as a drop.
    const struct {
        std::int32_t from, to;
        const char* shown;  // nullptr: no burst
    } cases[] = {{kLowest, 0, "+2147483648"},
                 {kLowest, kHighest, "+4294967295"},
                 {kHighest, kLowest, nullptr},
                 {50, 0, nullptr}};
    for (const auto& c : cases) {
        // The starting total is saved before the launch, so the new screen begins from it and only
        // the change made afterwards can set off a burst.
        saved().setInt(game::keys::kTotalScore, c.from);
        launch(world().deviceClock().now());
        saved().setInt(game::keys::kTotalScore, c.to);  // the menu's Reset, a purchase, a grant
        frames();
        const auto* burst = world().findObjectOfType<game::CoinBurst>(true);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->bursting(), c.shown != nullptr) << c.from << " to " << c.to;
        if (c.shown) {
            // Widening c.to first makes the whole subtraction 64-bit; between two 32-bit values it
            // would overflow.
            EXPECT_EQ(burst->lastGain(), std::int64_t{c.to} - c.from);
            EXPECT_EQ(object("Amount").getComponent<engine::Text>()->text, c.shown);
        }
    }
}

TEST_F(RewardsStripTest, ASavedVideoCountBelowNoneCountsAsNoneAndTheCycleStaysAtThree) {
    for (const std::int32_t count : {std::numeric_limits<std::int32_t>::min(), -7}) {
        launch(world().deviceClock().now() + hours{25});  // any cooldown over: a new cycle
        // Written while the app runs and then read by the fresh launch, as a damaged save would
        // be. Taken at face value, -7 would allow ten videos before the count reached three.
        saved().setInt(game::keys::kFreeCoin, count);
        launch(world().deviceClock().now());
        frames(2);  // the caption shows on every frame; the rewarded video loads
        EXPECT_EQ(object("freeCoin/Status").getComponent<engine::Text>()->text,
                  "+10 a video  (3 left)");
        // The save carries over from one count to the next, so the payment is measured from here.
        const int before = coins();
        for (int video = 1; video <= 3; ++video) {
            pressFreeCoins(true);
            EXPECT_EQ(saved().getInt(game::keys::kFreeCoin), video) << count;
            frames(2);
        }
        EXPECT_EQ(coins(), before + 30);
        press("freeCoin");
        EXPECT_FALSE(sdk().showing()) << count << ": a fourth video in the cycle";
        EXPECT_TRUE(saved().hasKey(game::keys::kGotIt));
    }
}

TEST_F(RewardsStripTest, SavedTimesThatAreNoTimeOfTheClockGiveAFreshTarget) {
    testing_support::ScopedTimeZone zone(testing_support::ScopedTimeZone::kCentralEurope);
    // Each case breaks one part of the date: a thirteenth month, a day zero, the 31st of February
    // and an hour 25.
    const struct {
        int month, day, hour;
    } cases[] = {{13, 1, 10}, {12, 0, 10}, {2, 31, 10}, {12, 22, 25}};
    for (const auto& c : cases) {
        auto s = saved();
        s.setInt(game::keys::kYear, 2027);
        s.setInt(game::keys::kMonth, c.month);
        s.setInt(game::keys::kDay, c.day);
        s.setInt(game::keys::kHour, c.hour);
        s.setInt(game::keys::kMinute, 30);
        s.setInt(game::keys::kSecond, 0);
        s.setInt(game::keys::kDays, 3);
        // Marks the end of the log so far, so that warnings from earlier cases are not counted
        // again.
        const auto mark = engine::log().lastSequence();
        launch(*engine::parseLocalTime("2026-12-22T10:00:00"));
        int warnings = 0;
        for (const auto& line : engine::log().linesAfter(mark))
            warnings += line.message.find("no time of the clock") != std::string::npos;
        EXPECT_EQ(warnings, 1) << "the calendar finds it; the cooldown reads the fresh one";
        // The fresh target is one day after the launch at 10:00 on 22 December, so the save must
        // now name 10:00 on the 23rd.
        EXPECT_EQ(saved().getInt(game::keys::kMonth), 12) << c.month;
        EXPECT_EQ(saved().getInt(game::keys::kDay), 23) << c.month;
        EXPECT_EQ(saved().getInt(game::keys::kHour), 10) << c.month;
        EXPECT_NEAR(calendar().timeRemaining, kDay, 1.0);
        EXPECT_NEAR(cooldown().timeRemaining, kDay, 1.0);
    }
}

// A target saved where the clocks do not skip that hour (another zone, another build) names a
// time that does not exist here: the day is due as the clock comes out of the jump.
TEST_F(RewardsStripTest, ADayDueInsideTheSpringGapIsDueJustAfterTheJump) {
    // The zone is set before the launch, so that the app reads its local times under Central
    // European rules.
    testing_support::ScopedTimeZone zone(testing_support::ScopedTimeZone::kCentralEurope);
    auto s = saved();
    s.setInts({{game::keys::kYear, 2026},
               {game::keys::kMonth, 3},
               {game::keys::kDay, 29},
               {game::keys::kHour, 2},
               {game::keys::kMinute, 30},
               {game::keys::kSecond, 0},
               {game::keys::kDays, 3}});
    launch(*engine::parseLocalTime("2026-03-29T01:59:00"));
    // The clock's face goes from 01:59 to 03:00, which is 61 minutes, although only one minute
    // really passes across the jump.
    EXPECT_NEAR(calendar().timeRemaining, 61 * 60, 1.0) << "until 03:00 on the clock";
    EXPECT_EQ(dueDays(), std::vector<int>{});
    launch(*engine::parseLocalTime("2026-03-29T03:00:01"));
    EXPECT_EQ(dueDays(), std::vector<int>{3});
    // A saved counter of 3 means three days claimed, so index 3, the fourth day, is due and pays
    // 400.
    EXPECT_EQ(claimDay(3), 400);
}

TEST_F(RewardsStripTest, AWeekCounterOutsideTheWeekStartsTheWeekAgain) {
    // Valid indices run from 0 to 6, so 7 is the first value past the end and -1 the last before
    // the start.
    for (int stray : {7, 9, -1}) {
        saved().setInt(game::keys::kDays, stray);
        const auto mark = engine::log().lastSequence();
        // A full day passes any target still running, so the counter alone decides which day is
        // due.
        later(kDay);
        open();
        int warnings = 0;
        for (const auto& line : engine::log().linesAfter(mark))
            warnings += line.message.find("outside the week") != std::string::npos;
        EXPECT_EQ(warnings, 1) << stray;
        EXPECT_FALSE(saved().hasKey(game::keys::kDays)) << stray;
        EXPECT_EQ(dueDays(), std::vector<int>{0}) << stray;
    }
}

}  // namespace
