/*
 * Checks how the command line's data folder is read: an empty one is refused with exit code 2, a
 * given one is kept as a path, and an absent one leaves the option unset. The parser answers with
 * either the parsed options or an exit code.
 */
#include "app/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Takes the arguments by value because argv needs writable characters that live through the call.
// The program's name goes in before the pointers are gathered, since inserting moves the strings.
std::variant<curbside::CommandLine, int> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "curbside");
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    return curbside::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, AnEmptyDataFolderIsRefusedRatherThanMeaningThePlayersOwn) {
    for (const auto& args : {std::vector<std::string>{"--data-dir", ""},
                             std::vector<std::string>{"--headless", "--data-dir", ""}}) {
        const auto parsed = parse(args);
        ASSERT_TRUE(std::holds_alternative<int>(parsed));
        EXPECT_EQ(std::get<int>(parsed), 2);
    }
    // CLI11 itself takes "--data-dir=" for a missing value, a bad flag like any other.
    const auto noValue = parse({"--data-dir="});
    ASSERT_TRUE(std::holds_alternative<int>(noValue));
    EXPECT_NE(std::get<int>(noValue), 0);
    const auto given = parse({"--data-dir", "/tmp/curbside-test-data"});
    ASSERT_TRUE(std::holds_alternative<curbside::CommandLine>(given));
    EXPECT_EQ(std::get<curbside::CommandLine>(given).dataDir,
              std::filesystem::path("/tmp/curbside-test-data"));
    const auto absent = parse({});
    ASSERT_TRUE(std::holds_alternative<curbside::CommandLine>(absent));
    EXPECT_FALSE(std::get<curbside::CommandLine>(absent).dataDir.has_value());
}

}  // namespace
