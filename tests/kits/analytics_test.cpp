/*
 * Exercises the analytics log through a real folder: events go in by logEvent, come back out of
 * takeEvents as short text, and land in analytics.jsonl as one JSON object a line. The first test
 * reads the file back and checks the fields. The others cover a folder that cannot be made, the
 * file's permission bits and a log path that is a symbolic link. Each test that writes makes its
 * own directory under /tmp and removes it at its end.
 */
#include "kits/analytics/analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/engine_fixture.h"

namespace {

TEST(AnalyticsTest, EventsAreKeptAsLinesAndReportedOnceEach) {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/curbside-analytics-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    testing_support::EngineFixture fixture;
    // Fixing the device clock makes the "time" field predictable; the check below expects this
    // very text back.
    fixture.world().deviceClock().set(*engine::parseLocalTime("2026-12-22T10:00:00"));
    {
        kits::Analytics analytics(fixture.world(), dir);
        analytics.logEvent("Level_Mode_Start_Level_6");
        analytics.logEvent("Car_Selection", "CarNumber", 3);
        // A parameter is appended as " name=value" in this form, while the file keeps it as a
        // nested object.
        EXPECT_EQ(analytics.takeEvents(), (std::vector<std::string>{"Level_Mode_Start_Level_6",
                                                                    "Car_Selection CarNumber=3"}));
        // Taking the events empties the list, so a second call right after has nothing to report.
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
    // Two lines from the first logger and one from this one. The logger is still alive here, so
    // its line must reach the file without waiting for the destructor.
    EXPECT_EQ(lines, 3);
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsTest, WithoutAFolderEventsStillReachTools) {
    testing_support::EngineFixture fixture;
    // Directories cannot be created under /proc, even by root, so the logger gets no file wherever
    // the test runs.
    kits::Analytics analytics(fixture.world(), std::filesystem::path("/proc/no-such-folder"));
    analytics.logEvent("Rate_Us");
    EXPECT_EQ(analytics.takeEvents(), std::vector<std::string>{"Rate_Us"});
}

// lstat describes a link itself instead of what it points to. A file that cannot be examined gives
// 0, which matches none of the modes expected below.
mode_t modeOf(const std::filesystem::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(AnalyticsTest, TheLogIsOwnerOnlyAndNeverWrittenThroughALink) {
    char pattern[] = "/tmp/curbside-analytics-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    testing_support::EngineFixture fixture;
    // With an empty mask the system strips no permission bits, so 0600 can come only from the mode
    // the logger asks for. The mask belongs to the whole process and is put back after the block.
    const mode_t oldMask = ::umask(0);
    {
        std::filesystem::create_directory(dir / "new");
        kits::Analytics created(fixture.world(), dir / "new");
        created.logEvent("Game_Play");
        EXPECT_EQ(modeOf(dir / "new" / "analytics.jsonl"), 0600u);
    }
    ::umask(oldMask);

    // A log an earlier version left readable by others.
    std::filesystem::create_directory(dir / "old");
    std::ofstream(dir / "old" / "analytics.jsonl") << "{}\n";
    ::chmod((dir / "old" / "analytics.jsonl").c_str(), 0644);
    // The logger is a temporary, gone at the end of this statement, before the mode is read.
    kits::Analytics(fixture.world(), dir / "old").logEvent("Game_Play");
    EXPECT_EQ(modeOf(dir / "old" / "analytics.jsonl"), 0600u);

    std::filesystem::create_directory(dir / "linked");
    std::ofstream(dir / "elsewhere.txt") << "another program's file\n";
    ::chmod((dir / "elsewhere.txt").c_str(), 0644);
    // The log's name now leads to a file outside the folder, so an ordinary open for appending
    // would write there.
    std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "linked" / "analytics.jsonl");
    kits::Analytics linked(fixture.world(), dir / "linked");
    linked.logEvent("Game_Play");
    EXPECT_EQ(linked.takeEvents(), std::vector<std::string>{"Game_Play"});
    std::ifstream elsewhere(dir / "elsewhere.txt");
    std::string content;
    std::getline(elsewhere, content);
    EXPECT_EQ(content, "another program's file");
    // The first line alone would not show an appended event; the size does. The text is 22
    // characters and its newline makes 23 bytes.
    EXPECT_EQ(std::filesystem::file_size(dir / "elsewhere.txt"), content.size() + 1);
    EXPECT_EQ(modeOf(dir / "elsewhere.txt"), 0644u);
    std::filesystem::remove_all(dir);
}

}  // namespace
