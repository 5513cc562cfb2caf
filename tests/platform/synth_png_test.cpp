/*
 * Checks generated sound and written images by their content. Clips are compared by length,
 * loudness and repeatability, while PNG files are read back by ImageMagick's command-line tools,
 * so the writer is judged by an independent decoder.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/sdl/png_writer.h"
#include "platform/synth/clip_synth.h"
#include "tests/support/temp_folder.h"

namespace {

// Root mean square of the samples, a measure of loudness; an empty clip gives 0 instead of a
// division by zero.
double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0.0;
    for (auto s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(ClipSynthTest, EveryClipHasItsLengthIsAudibleAndIsTheSameEachTime) {
    for (const char* name : {"touch", "win_jingle", "failure", "check", "engine_hum", "menu_music",
                             "level_music", "story_bg", "sting1", "sting4", "anything_else"}) {
        const auto clip = platform::synthesizeClip(name, 1.5f, 22050);
        // 1.5 s at 22050 samples a second is 33075 samples.
        EXPECT_EQ(clip.size(), static_cast<size_t>(1.5f * 22050)) << name;
        EXPECT_GT(rms(clip), 100.0) << name << " is silent";
        EXPECT_EQ(clip, platform::synthesizeClip(name, 1.5f, 22050)) << name;
    }
    EXPECT_NE(platform::synthesizeClip("win_jingle", 1.0f, 22050),
              platform::synthesizeClip("failure", 1.0f, 22050));
}

// Small, and larger than one stored deflate block (65535 bytes), which is written across rows.
TEST(PngWriterTest, WritesAFileImageToolsReadPixelForPixel) {
    const testing_support::TempFolder folder("png");
    // At four bytes a pixel these are 11200 and 88000 bytes, one below and one above the block
    // limit.
    for (const auto& [width, height] : {std::pair{70, 40}, std::pair{200, 110}}) {
        const auto file = folder / ("written" + std::to_string(width) + ".png");
        std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                         4);
        // The values wrap at 256 and differ between neighbouring channels and rows, alpha
        // included, so swapped channels or shifted rows would show in the comparison.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
        ASSERT_TRUE(platform::writePng(file, width, height, pixels));
        // One row more than the buffer holds: the size no longer matches, and the writer must
        // refuse.
        EXPECT_FALSE(platform::writePng(file.string() + ".bad", width, height + 1, pixels));

        std::ifstream in(file, std::ios::binary);
        std::string head(8, '\0');
        in.read(head.data(), 8);
        EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
        // The && makes the exit status cover both tools: convert runs only if identify could read
        // the file. It unpacks the image to bare RGBA bytes, the layout of the pixels buffer, so
        // the two can be compared directly.
        const std::string command = "/usr/bin/identify -format '%wx%h' " + file.string() + " > " +
                                    file.string() + ".txt && /usr/bin/convert " + file.string() +
                                    " rgba:" + file.string() + ".rgba";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream size(file.string() + ".txt");
        std::string dimensions;
        size >> dimensions;
        EXPECT_EQ(dimensions, std::to_string(width) + "x" + std::to_string(height));
        std::ifstream back(file.string() + ".rgba", std::ios::binary);
        const std::vector<std::uint8_t> read{std::istreambuf_iterator<char>(back), {}};
        EXPECT_EQ(read, pixels);
    }
}

}  // namespace
