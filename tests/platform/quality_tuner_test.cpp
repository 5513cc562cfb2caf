/*
 * Feeds a QualityTuner made-up frame times and checks the level it picks, when it reports a
 * change, and what it leaves in its settings file. Batches are sized from the tuner's own
 * constants, so a decision falls where each test expects it. The settings file is both input and
 * result: a test may write it before building a tuner, read it back after a decision, or build
 * another tuner on the same path to stand for the next run.
 */
#include "platform/sdl/quality_tuner.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class QualityTunerTest : public testing::Test {
  protected:
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // tuner is built on it. Opening it also drops what an earlier write left.
    void write(const std::string& text) { std::ofstream(file) << text; }
    // Only the first line is read, without its line break. A missing file gives an empty string.
    std::string saved() const {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return line;
    }
    // Feeds `count` frames of `scene` that each took `ms` to draw; whether the level changed.
    static bool frames(platform::QualityTuner& tuner, double ms, bool played, std::uint64_t scene,
                       size_t count) {
        bool changed = false;
        // addFrame stands left of the || so that it runs for every frame; the other way round, the
        // first change would stop the feeding.
        for (size_t i = 0; i < count; ++i) changed = tuner.addFrame({ms, played, scene}) || changed;
        return changed;
    }
    // One decision's worth of played frames of one scene, past its first frames.
    static bool frames(platform::QualityTuner& tuner, double ms) {
        return frames(
            tuner, ms, true, 1,
            platform::QualityTuner::kSampleFrames + platform::QualityTuner::kSettleFrames);
    }
    // Declared before the path, which is built from it: members are initialised in this order.
    const testing_support::TempFolder folder{"quality"};
    const fs::path file = folder / "render-quality.txt";
};

TEST_F(QualityTunerTest, ReadsWhatTheFileSays) {
    struct Case {
        const char* text;
        const char* level;
        bool automatic;
    };
    // A level alone is a fixed choice, and "auto" after it lets the tuner move on from there.
    // "auto" alone or an unknown word starts at high with tuning on.
    for (const Case& c : {Case{"low", "low", false}, Case{"medium auto", "medium", true},
                          Case{"high\n", "high", false}, Case{"auto", "high", true},
                          Case{"nonsense", "high", true}}) {
        write(c.text);
        const platform::QualityTuner tuner(file);
        EXPECT_EQ(tuner.levelName(), c.level) << c.text;
        EXPECT_EQ(tuner.automatic(), c.automatic) << c.text;
    }
}

TEST_F(QualityTunerTest, SlowDrawingStepsDownAndIsRememberedForTheNextRun) {
    platform::QualityTuner tuner(file);
    EXPECT_EQ(tuner.levelName(), "high");
    const float fullDistance = tuner.quality().drawDistance;
    EXPECT_FALSE(frames(tuner, platform::QualityTuner::kBudgetMs * 0.8)) << "within budget";
    // Twice the budget costs one level per decision, not two: high to medium here, medium to low
    // in the next batch.
    EXPECT_TRUE(frames(tuner, platform::QualityTuner::kBudgetMs * 2.0));
    EXPECT_EQ(tuner.levelName(), "medium");
    EXPECT_LT(tuner.quality().drawDistance, fullDistance);
    EXPECT_LT(tuner.quality().resolutionScale, 1.0f);
    EXPECT_EQ(saved(), "medium auto");
    EXPECT_TRUE(frames(tuner, platform::QualityTuner::kBudgetMs * 2.0));
    EXPECT_FALSE(frames(tuner, platform::QualityTuner::kBudgetMs * 2.0)) << "nothing lower";
    EXPECT_EQ(tuner.levelName(), "low");

    const platform::QualityTuner nextRun(file);
    EXPECT_EQ(nextRun.levelName(), "low");
    EXPECT_TRUE(nextRun.automatic());
}

TEST_F(QualityTunerTest, FastDrawingStepsBackUp) {
    write("low auto");
    platform::QualityTuner tuner(file);
    EXPECT_TRUE(frames(tuner, platform::QualityTuner::kBudgetMs * 0.2));
    EXPECT_EQ(tuner.levelName(), "medium");
    // Half the budget is quick enough to stay at medium but not to climb. That gap keeps a level
    // from being left again as soon as it is reached.
    EXPECT_FALSE(frames(tuner, platform::QualityTuner::kBudgetMs * 0.5)) << "no see-saw";
}

TEST_F(QualityTunerTest, AChoiceMadeByHandOrOnTheCommandLineIsKept) {
    write("high");
    platform::QualityTuner chosen(file);
    EXPECT_FALSE(frames(chosen, platform::QualityTuner::kBudgetMs * 3.0));
    EXPECT_EQ(chosen.levelName(), "high");
    EXPECT_EQ(saved(), "high");

    // The level passed in wins over the "high" in the file and turns tuning off: a tenth of the
    // budget would otherwise raise it, as a fifth does above.
    platform::QualityTuner forced(file, std::string("low"));
    EXPECT_EQ(forced.levelName(), "low");
    EXPECT_FALSE(frames(forced, platform::QualityTuner::kBudgetMs * 0.1));
    EXPECT_EQ(saved(), "high") << "a forced choice is not written";
}

TEST_F(QualityTunerTest, OnlyFramesOfTheWorldBeingPlayedDecide) {
    using platform::QualityTuner;
    constexpr double kSlow = QualityTuner::kBudgetMs * 3.0;
    constexpr double kFast = QualityTuner::kBudgetMs * 0.5;
    constexpr size_t kDecision = QualityTuner::kSampleFrames;
    constexpr size_t kSettle = QualityTuner::kSettleFrames;
    QualityTuner tuner(file);

    // A menu's loading screen drawing slowly, however long, decides nothing.
    EXPECT_FALSE(frames(tuner, kSlow, false, 1, 10 * kDecision));
    // The level's first frames send the city to the GPU: left out, then the level within
    // budget keeps the finest level.
    EXPECT_FALSE(frames(tuner, kSlow, true, 2, kSettle));
    EXPECT_FALSE(frames(tuner, kFast, true, 2, kDecision));
    EXPECT_EQ(tuner.levelName(), "high");
    // A pause between played frames adds nothing to the decision.
    EXPECT_FALSE(frames(tuner, kFast, true, 2, kDecision - 1));
    // If these counted, the first would complete one sample, and the rest with the slow played
    // frame below would fill a second with slow times only, stepping the level down.
    EXPECT_FALSE(frames(tuner, kSlow, false, 2, kDecision));
    EXPECT_FALSE(frames(tuner, kSlow, true, 2, 1)) << "the sixtieth played frame decides";
    EXPECT_EQ(tuner.levelName(), "high") << "its median was fast";

    // Slow samples of one scene are not carried into the next one's decision.
    EXPECT_FALSE(frames(tuner, kSlow, true, 2, kDecision - 1));
    // If the slow samples of scene 2 were kept, the first fast frame counted here would complete a
    // slow majority and lower the level.
    EXPECT_FALSE(frames(tuner, kFast, true, 3, kSettle + kDecision));
    EXPECT_EQ(tuner.levelName(), "high");
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed, nothing written";

    // Scene 3 is past its first frames already, so a bare decision's worth is enough.
    EXPECT_TRUE(frames(tuner, kSlow, true, 3, kDecision));
    EXPECT_EQ(tuner.levelName(), "medium");
    EXPECT_EQ(saved(), "medium auto");
}

}  // namespace
