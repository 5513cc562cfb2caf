/*
 * Checks how a reward's due time is kept as six separate integers in the save and read back as a
 * local time. Tests fill the fields directly or through saveRewardTarget, then read them with
 * savedRewardTarget, which gives nullopt when they make no date, or with loadRewardTarget, which
 * puts a fresh target in place of a bad one. Expected log lines are counted from a mark taken just
 * before the call, so earlier output does not disturb the count. The last test covers splitting a
 * time span into parts.
 */
#include "game/ads/reward_target.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/storage/save_store.h"
#include "game/state/save_keys.h"
#include "tests/support/time_zone.h"

namespace {

using namespace std::chrono;

struct Fields {
    int year, month, day, hour, minute, second;
};

class RewardTargetTest : public testing::Test {
  protected:
    void store(const Fields& f) {
        saved.setInt(game::keys::kYear, f.year);
        saved.setInt(game::keys::kMonth, f.month);
        saved.setInt(game::keys::kDay, f.day);
        saved.setInt(game::keys::kHour, f.hour);
        saved.setInt(game::keys::kMinute, f.minute);
        saved.setInt(game::keys::kSecond, f.second);
    }
    // The reading must be well formed, because the parsed result is dereferenced without a check.
    static engine::LocalTime at(const char* reading) { return *engine::parseLocalTime(reading); }

    // Has to stay above saved, which is built from it: members are initialised in the order they
    // are declared. Each test gets its own fixture, so it starts with nothing saved.
    engine::SaveStore memory;
    game::SavedState saved{memory};
};

TEST_F(RewardTargetTest, FieldsThatMakeNoDateAndTimeCountAsNoTargetAndSayWhy) {
    // Each row spoils a single field, so the logged reason can be matched to it. Day 30 would pass
    // in most months and fails here because it is checked against month 2.
    const struct {
        Fields fields;
        const char* why;
    } cases[] = {
        {{2026, 13, 1, 10, 0, 0}, "month 13"},
        {{2026, 0, 1, 10, 0, 0}, "month 0"},
        {{2026, 12, 0, 10, 0, 0}, "day 0"},
        {{2026, 2, 30, 10, 0, 0}, "day 30 of month 2"},
        {{2026, 12, 22, 24, 0, 0}, "hour 24"},
        {{2026, 12, 22, 10, -1, 0}, "minute -1"},
        {{2026, 12, 22, 10, 0, 60}, "second 60"},
        {{2147483647, 12, 22, 10, 0, 0}, "year 2147483647"},
    };
    for (const auto& c : cases) {
        store(c.fields);
        const auto mark = engine::log().lastSequence();
        EXPECT_EQ(game::savedRewardTarget(saved, "Calendar"), std::nullopt) << c.why;
        const auto lines = engine::log().linesAfter(mark);
        ASSERT_EQ(lines.size(), 1u) << c.why;
        EXPECT_NE(lines[0].message.find("Calendar"), std::string::npos) << lines[0].message;
        EXPECT_NE(lines[0].message.find(c.why), std::string::npos) << lines[0].message;
    }
}

TEST_F(RewardTargetTest, AGoodTargetReadsBackAndABadOneIsReplacedByAFreshOne) {
    store({2028, 2, 29, 23, 59, 59});
    EXPECT_EQ(game::savedRewardTarget(saved, "x"), at("2028-02-29T23:59:59"));
    // The saved target is kept although it lies more than two years past now, far beyond the 24
    // hours a fresh one would get.
    EXPECT_EQ(game::loadRewardTarget(saved, at("2026-01-01T00:00:00"), hours{24}, "x"),
              at("2028-02-29T23:59:59"));

    store({2026, 13, 40, 99, 99, 99});
    const auto now = at("2026-12-22T10:00:00") + milliseconds{250};
    // 10:00 on the 22nd plus 60 hours is 22:00 on the 24th. The returned target keeps the 250 ms
    // of now, while the one read back from the save has lost them.
    EXPECT_EQ(game::loadRewardTarget(saved, now, hours{60}, "x"), now + hours{60});
    EXPECT_EQ(saved.getInt(game::keys::kHour), 22);
    EXPECT_EQ(game::savedRewardTarget(saved, "x"), at("2026-12-24T22:00:00"))
        << "whole seconds are saved";
}

TEST_F(RewardTargetTest, NoSavedYearIsNoTargetWithoutALogLine) {
    const auto mark = engine::log().lastSequence();
    EXPECT_EQ(game::savedRewardTarget(saved, "x"), std::nullopt);
    EXPECT_TRUE(engine::log().linesAfter(mark).empty());
}

// A target saved in another zone, or by a build that did not move it past the gap, can name a
// time the clocks here skip: it is due as the clock comes out of the jump, not a fresh day later.
TEST_F(RewardTargetTest, ASavedTargetInsideTheSpringGapReadsAsTheMomentAfterTheJump) {
    testing_support::ScopedTimeZone zone(testing_support::ScopedTimeZone::kCentralEurope);
    // The skipped hour runs from 02:00:00 up to but not including 03:00:00, so the rows probe both
    // edges: 02:00:00 and 02:59:59 are moved and logged, 01:59:59 and 03:00:00 come back unchanged
    // without a line.
    const struct {
        Fields fields;
        const char* reads;
        bool logged;
    } cases[] = {
        {{2026, 3, 29, 2, 30, 0}, "2026-03-29T03:00:00", true},
        {{2026, 3, 29, 2, 0, 0}, "2026-03-29T03:00:00", true},
        {{2026, 3, 29, 2, 59, 59}, "2026-03-29T03:00:00", true},
        {{2026, 3, 29, 1, 59, 59}, "2026-03-29T01:59:59", false},
        {{2026, 3, 29, 3, 0, 0}, "2026-03-29T03:00:00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reads);
        store(c.fields);
        const auto mark = engine::log().lastSequence();
        EXPECT_EQ(game::savedRewardTarget(saved, "Calendar"), at(c.reads));
        const auto lines = engine::log().linesAfter(mark);
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(lines[0].message.find("Calendar"), std::string::npos) << lines[0].message;
            EXPECT_NE(lines[0].message.find("daylight-saving"), std::string::npos);
        }
    }
    // An hour before the jump, the screen keeps the saved target instead of waiting a day.
    store({2026, 3, 29, 2, 30, 0});
    EXPECT_EQ(game::loadRewardTarget(saved, at("2026-03-29T01:00:00"), hours{24}, "x"),
              at("2026-03-29T03:00:00"));
    EXPECT_EQ(saved.getInt(game::keys::kDay), 29);
    EXPECT_EQ(saved.getInt(game::keys::kHour), 2) << "reading the target rewrites nothing";
}

TEST_F(RewardTargetTest, ATargetInsideTheSpringGapIsSavedPastIt) {
    testing_support::ScopedTimeZone zone(testing_support::ScopedTimeZone::kCentralEurope);
    // The target moves to the end of the gap, not on by an hour: 02:30:15 becomes 03:00:00 rather
    // than 03:30:15.
    EXPECT_EQ(game::saveRewardTarget(saved, at("2027-03-28T02:30:15")), at("2027-03-28T03:00:00"));
    EXPECT_EQ(game::savedRewardTarget(saved, "x"), at("2027-03-28T03:00:00"));
    // In autumn this hour happens twice instead of being skipped, so the reading stands and just
    // the 900 ms are dropped.
    EXPECT_EQ(game::saveRewardTarget(saved, at("2027-10-31T02:30:15") + milliseconds{900}),
              at("2027-10-31T02:30:15"));
}

TEST(RewardSpanTest, PartsLeaveOutDaysAndCarryTheSign) {
    // Parts are cut towards zero and share the span's sign: −90.5 s gives −1 minute and −30
    // seconds, where rounding down would give −31. Whole days are dropped, so 26 hours read as 2.
    const struct {
        game::RewardSpan span;
        long long hours, minutes, seconds;
    } cases[] = {
        {hours{23} + minutes{5} + seconds{9}, 23, 5, 9},
        {days{1} + hours{2} + milliseconds{999}, 2, 0, 0},
        {minutes{61}, 1, 1, 0},
        {-seconds{90} - milliseconds{500}, 0, -1, -30},
        {game::RewardSpan::zero(), 0, 0, 0},
    };
    for (const auto& c : cases) {
        const game::SpanParts parts = game::spanParts(c.span);
        EXPECT_EQ(parts.hours, c.hours) << c.span.count();
        EXPECT_EQ(parts.minutes, c.minutes) << c.span.count();
        EXPECT_EQ(parts.seconds, c.seconds) << c.span.count();
    }
}

}  // namespace
