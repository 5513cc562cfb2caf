/*
 * Checks how commands are split into lines, from text held in memory, and that a whole run refuses
 * a script path that cannot be read as a file.
 */
#include "app/driver/command_reader.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "app/run.h"

namespace {

using curbside::CommandReader;

// Collects lines until next() returns nothing, so an empty line is an entry and does not end the
// loop.
std::vector<CommandReader::Line> readAll(const std::string& input) {
    std::istringstream in(input);
    CommandReader reader(in);
    std::vector<CommandReader::Line> lines;
    while (auto line = reader.next()) lines.push_back(*line);
    return lines;
}

TEST(CommandReaderTest, ReadsLinesDropsTheByteOrderMarkAndCutsEndlessOnes) {
    const auto lines =
        readAll("\xEF\xBB\xBFscene\r\n" + std::string(3 * CommandReader::kMaxLineBytes, 'x') +
                "\nkeys\n\nlast");
    // The run of three times the limit counts as one line, not three, and the blank line counts
    // too: scene, the long one, keys, the blank, last.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "scene") << "the mark and the carriage return go";
    EXPECT_TRUE(lines[1].tooLong);
    EXPECT_TRUE(lines[1].text.empty()) << "what is too long is not kept";
    EXPECT_EQ(lines[2].text, "keys");
    EXPECT_EQ(lines[3].text, "");
    EXPECT_EQ(lines[4].text, "last") << "a last line without a break still counts";

    const auto exact = readAll(std::string(CommandReader::kMaxLineBytes, 'y') + "\n");
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_FALSE(exact[0].tooLong) << "a line of exactly the limit is kept";
    EXPECT_TRUE(readAll("").empty());
    EXPECT_EQ(readAll("a \xEF\xBB\xBF").front().text, "a \xEF\xBB\xBF") << "only a leading mark";
}

TEST(CommandReaderTest, AScriptThatIsAFolderIsRefused) {
    const std::string folder = testing::TempDir();
    // A folder of the test's own, which keeps the run away from the player's data.
    const std::string dataDir = (std::filesystem::path(folder) / "curbside-reader-test").string();
    std::vector<std::string> words{"curbside", "--headless", "--data-dir",
                                   dataDir,    "--script",   folder};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    // With the other options valid, the folder given as the script is what brings exit code 2.
    EXPECT_EQ(curbside::runCurbside(static_cast<int>(argv.size()), argv.data(), nullptr), 2);
}

}  // namespace
