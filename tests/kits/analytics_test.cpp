#include "kits/analytics/analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

TEST(AnalyticsTest, EventsAreKeptAsLinesAndReportedOnceEach) {
    char pattern[] = "/tmp/curbside-analytics-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    testing_support::EngineFixture fixture;
    fixture.world().deviceClock().set(*engine::parseLocalTime("2026-12-22T10:00:00"));
    {
        kits::Analytics analytics(fixture.world(), dir);
        analytics.logEvent("Level_Mode_Start_Level_6");
        analytics.logEvent("Car_Selection", "CarNumber", 3);
        EXPECT_EQ(analytics.takeEvents(), (std::vector<std::string>{"Level_Mode_Start_Level_6",
                                                                    "Car_Selection CarNumber=3"}));
        EXPECT_TRUE(analytics.takeEvents().empty());
    }
    std::ifstream file(dir / "analytics.jsonl");
    std::string first, second;
    std::getline(file, first);
    std::getline(file, second);
    const auto a = nlohmann::json::parse(first);
    const auto b = nlohmann::json::parse(second);
    EXPECT_EQ(a["name"], "Level_Mode_Start_Level_6");
    EXPECT_EQ(a["time"], "2026-12-22T10:00:00");
    EXPECT_FALSE(a.contains("parameter"));
    EXPECT_EQ(b["parameter"], (nlohmann::json{{"name", "CarNumber"}, {"value", 3}}));

    kits::Analytics again(fixture.world(), dir);  // a later run appends
    again.logEvent("Game_Play");
    std::ifstream reread(dir / "analytics.jsonl");
    int lines = 0;
    for (std::string line; std::getline(reread, line);) ++lines;
    EXPECT_EQ(lines, 3);
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsTest, WithoutAFolderEventsStillReachTools) {
    testing_support::EngineFixture fixture;
    kits::Analytics analytics(fixture.world(), std::filesystem::path("/proc/no-such-folder"));
    analytics.logEvent("Rate_Us");
    EXPECT_EQ(analytics.takeEvents(), std::vector<std::string>{"Rate_Us"});
}

}  // namespace
