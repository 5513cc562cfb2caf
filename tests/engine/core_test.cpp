/*
 * Covers the engine's small services on their own, without a scene: frame time, random numbers,
 * the device clock, the main-thread queue and the log. Each test builds the object it needs and
 * drives it by hand, so apart from the live clock and the threaded queue test nothing depends on
 * real time. The clock tests work on local wall-clock readings, turned from text to time and back.
 */
#include <atomic>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/device_clock.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "tests/support/time_zone.h"

namespace {

TEST(FrameClockTest, ScaledTimeFollowsTheScaleFromTheNextFrame) {
    engine::FrameClock clock;
    clock.beginFrame(0.5);
    // Set after the frame has begun, so this frame keeps its delta of 0.5 and the next gets 0.5 ×
    // 0.2 = 0.1.
    clock.setTimeScale(0.2f);
    EXPECT_FLOAT_EQ(clock.deltaTime(), 0.5f);
    clock.beginFrame(0.5);
    EXPECT_FLOAT_EQ(clock.deltaTime(), 0.1f);
    // A negative scale acts as 0, so time never runs backwards: scaled time ends at 0.5 + 0.1 + 0
    // = 0.6, unscaled at 3 × 0.5 = 1.5.
    clock.setTimeScale(-3.0f);
    clock.beginFrame(0.5);
    EXPECT_FLOAT_EQ(clock.deltaTime(), 0.0f);
    EXPECT_NEAR(clock.time(), 0.6, 1e-6);
    EXPECT_DOUBLE_EQ(clock.unscaledTime(), 1.5);
    EXPECT_EQ(clock.frameCount(), 3);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    engine::Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        // Both generators must make the same draws in the same order to stay in step. The float
        // range may return its upper end; the integer range stops below it.
        const float f = a.range(1.5f, 2.5f);
        EXPECT_EQ(f, b.range(1.5f, 2.5f));
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        const int n = a.range(0, 3);
        EXPECT_EQ(n, b.range(0, 3));
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);
    }
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(2.0f, 1.0f), 2.0f);
}

TEST(DeviceClockTest, ManualClockMovesOnlyWhenAdvancedSetOrShifted) {
    const auto start = engine::parseLocalTime("2026-12-22T10:00:00");
    ASSERT_TRUE(start);
    engine::DeviceClock clock(*start);
    // 90 steps of 1/60 s make 1.5 s, which the text shows as 01 because it drops the fraction.
    // Adding a day less 1.5 s then lands on 10:00:00 of the next day.
    for (int i = 0; i < 90; ++i) clock.advance(1.0 / 60.0);
    EXPECT_EQ(engine::formatLocalTime(clock.now()), "2026-12-22T10:00:01");
    clock.add(86400.0 - 1.5);
    EXPECT_EQ(engine::formatLocalTime(clock.now()), "2026-12-23T10:00:00");
    // A space between date and time is accepted as well as a T.
    clock.set(*engine::parseLocalTime("2027-01-01 00:00:00"));
    EXPECT_EQ(engine::formatLocalTime(clock.now()), "2027-01-01T00:00:00");
}

TEST(DeviceClockTest, ParsingRejectsMalformedTimes) {
    for (const char* bad : {"", "2026-13-01T00:00:00", "2026-02-30T10:00:00", "2026-12-22T24:00:00",
                            "2026-12-22", "2026-12-22T10:00:00Z", "yesterday"}) {
        EXPECT_EQ(engine::parseLocalTime(bad), std::nullopt) << bad;
    }
    // 2028 is a leap year, so 29 February is a real date, unlike the 30 February refused above.
    EXPECT_TRUE(engine::parseLocalTime("2028-02-29T23:59:59"));
}

TEST(DeviceClockTest, ReadingsSkippedByTheSpringChangeDoNotExist) {
    // The skipped hour depends on the zone's rules, so the test sets its own zone before parsing
    // instead of using the machine's.
    testing_support::ScopedTimeZone zone(testing_support::ScopedTimeZone::kCentralEurope);
    const struct {
        const char* reading;
        bool exists;
    } cases[] = {
        {"2027-03-28T01:59:59", true},   // the last second before clocks go forward
        {"2027-03-28T02:00:00", false},  // the hour the clocks skip
        {"2027-03-28T02:30:00", false},
        {"2027-03-28T02:59:59", false},
        {"2027-03-28T03:00:00", true},
        {"2027-10-31T02:30:00", true},  // turned back: shown twice, still a reading
        {"2026-12-22T10:00:00", true},
    };
    for (const auto& c : cases) {
        // Parsing accepts a skipped reading too, or this dereference would have no value; whether
        // the reading exists is a separate question.
        EXPECT_EQ(engine::localTimeExists(*engine::parseLocalTime(c.reading)), c.exists)
            << c.reading;
    }
}

TEST(DeviceClockTest, LiveClockShiftsFromTheSystemTime) {
    engine::DeviceClock live;
    const auto before = live.now();
    live.add(3600.0);
    const auto shifted = live.now() - before;
    // The margin of a minute on each side leaves room for the real time that passes between the
    // two readings.
    EXPECT_GE(shifted, std::chrono::minutes(59));
    EXPECT_LE(shifted, std::chrono::minutes(61));
}

TEST(MainThreadQueueTest, WorkPostedFromManyThreadsRunsOnTheDrainingThread) {
    engine::MainThreadQueue queue;
    std::atomic<int> ready{0};
    int ran = 0;  // only touched by the draining thread
    const auto drainer = std::this_thread::get_id();
    bool allOnDrainer = true;
    std::vector<std::thread> posters;
    for (int t = 0; t < 8; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                queue.post([&] {
                    ++ran;
                    allOnDrainer = allOnDrainer && std::this_thread::get_id() == drainer;
                });
            }
            // Raised only after all 500 posts of this thread, so a count of 8 means that nothing
            // more will be posted.
            ++ready;
        });
    }
    while (ready < 8) queue.drain();
    for (auto& poster : posters) poster.join();
    // The last drain in the loop may have started before the final posts arrived; this one picks
    // up the rest, making 8 × 500 = 4000.
    queue.drain();
    EXPECT_EQ(ran, 4000);
    EXPECT_TRUE(allOnDrainer);
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(LogTest, KeepsRecentLinesForReadersAfterACursor) {
    engine::Log log;
    log.setEcho(false);
    log.info("test", "one");
    const auto mark = log.lastSequence();
    log.warning("storage", "two");
    const auto lines = log.linesAfter(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "two");
    EXPECT_EQ(lines[0].category, "storage");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    // Ten lines more than the log keeps, so reading from 0 returns only the newest kKeptLines.
    for (size_t i = 0; i < engine::Log::kKeptLines + 10; ++i) log.info("test", "spam");
    EXPECT_EQ(log.linesAfter(0).size(), engine::Log::kKeptLines);
}

}  // namespace
