/*
 * Feeds argument lists to `parseCommandLine` and checks which side of its result comes back: a
 * filled `CommandLine` for good input, or an int for refused input. Both tests go through `parse`,
 * which supplies the program name and the argv array. Bad values are tried alone and next to other
 * flags, followed by good values that must still pass.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Takes the list by value because argv points into its strings, which must live until the parser
// returns. The program name goes in first, since inserting after the pointers were taken would
// leave them stale.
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
        // The ASSERT comes before `std::get`, which throws when the variant holds the other type.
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
    // An absent flag leaves `dataDir` unset, which is a valid result, unlike the empty value
    // refused above.
    const auto absent = parse({});
    ASSERT_TRUE(std::holds_alternative<curbside::CommandLine>(absent));
    EXPECT_FALSE(std::get<curbside::CommandLine>(absent).dataDir.has_value());
}

TEST(CommandLineTest, ASeedOrClockThatIsNoNumberOrTimeIsRefused) {
    for (const auto& args : {
             // The rows cover a sign, 2^64 (one past the largest 64-bit value), a far larger
             // number, a fraction, trailing letters and empty text; the last row pairs an empty
             // clock with a valid seed.
             std::vector<std::string>{"--seed", "-1"},
             std::vector<std::string>{"--seed", "18446744073709551616"},
             std::vector<std::string>{"--seed", "99999999999999999999999999"},
             std::vector<std::string>{"--seed", "1.5"},
             std::vector<std::string>{"--seed", "12abc"},
             std::vector<std::string>{"--seed", ""},
             std::vector<std::string>{"--clock", ""},
             std::vector<std::string>{"--clock", "2026-12-22"},
             std::vector<std::string>{"--headless", "--clock", "", "--seed", "3"},
         }) {
        testing::internal::CaptureStderr();
        const auto parsed = parse(args);
        // The capture ends before the first ASSERT, which would otherwise leave the test with
        // stderr still redirected.
        const std::string said = testing::internal::GetCapturedStderr();
        // `args[1]` is the bad value in the two-word rows but the flag "--clock" in the
        // "--headless" row.
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << args[1];
        EXPECT_EQ(std::get<int>(parsed), 2) << args[1];
        // One line that names the flag and says what it takes, not a 300-digit range.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(said.starts_with("--seed: expected a whole number from 0 to "
                                     "18446744073709551615, got") ||
                    said.starts_with("--clock: expected YYYY-MM-DDTHH:MM:SS, got"))
            << said;
    }
    // Both ends of the range are accepted: `~std::uint64_t{0}` has all 64 bits set, which is
    // 18446744073709551615.
    for (const auto& [seed, value] :
         {std::pair{"0", std::uint64_t{0}}, std::pair{"18446744073709551615", ~std::uint64_t{0}},
          std::pair{"42", std::uint64_t{42}}}) {
        const auto parsed = parse({"--seed", seed, "--clock", "2026-12-22T10:00:00"});
        ASSERT_TRUE(std::holds_alternative<curbside::CommandLine>(parsed)) << seed;
        EXPECT_EQ(std::get<curbside::CommandLine>(parsed).seed, value);
        EXPECT_TRUE(std::get<curbside::CommandLine>(parsed).clock.has_value());
    }
}

}  // namespace
