/*
 * Runs audio sources in a headless engine and checks both what they report and what reaches the
 * mixer. Each fixture test starts with a looping music source and an idle click source; running
 * frames advances playback, and the recording mixer keeps the calls it receives so that the latest
 * can be inspected. One-shots also go into a separate list, which takeOneShots hands over and
 * clears. Both records are capped and drop their oldest entries first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/recording_mixer.h"
#include "engine/core/log.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

class AudioTest : public testing::Test, public EngineFixture {
  protected:
    void SetUp() override {
        loadScene("A", [&](engine::Scene& scene) {
            auto& musicObject = scene.createObject("BGM");
            music = &musicObject.addComponent<engine::AudioSource>();
            music->clip = engine::makeClip("menu_music", 30.0f);
            music->loop = true;
            music->playOnAwake = true;
            auto& clickObject = scene.createObject("ClickSound");
            // Has no clip and does not play on awake, so it stays silent until a test uses it.
            click = &clickObject.addComponent<engine::AudioSource>();
        });
    }
    // The cast is unchecked: it relies on the fixture's engine having been built with a recording
    // mixer.
    engine::RecordingMixer& mixer() {
        return static_cast<engine::RecordingMixer&>(engine.audio().mixer());
    }
    // The scene owns both sources, so these pointers are good only until it is unloaded.
    engine::AudioSource* music = nullptr;
    engine::AudioSource* click = nullptr;
};

TEST_F(AudioTest, PlayOnAwakeLoopsUntilDisabled) {
    EXPECT_TRUE(music->isPlaying());
    // 45 seconds at 60 frames a second pass the end of the 30-second clip once, which leaves the
    // position at 45 - 30 = 15.
    frames(60 * 45);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->playbackPosition(), 15.0f, 0.01f);
    music->setEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    music->play();  // a disabled source plays nothing
    EXPECT_FALSE(music->isPlaying());
    // The last call is still the stop, so play() on the disabled source sent the mixer nothing.
    EXPECT_EQ(mixer().calls().back().what, "stop");
}

TEST_F(AudioTest, OneOffClipEndsAndOneShotsAreRecorded) {
    click->clip = engine::makeClip("win_jingle", 0.5f);
    click->play();
    // The clip lasts 0.5 s, or 30 frames: after 29 it still plays, and the 30th ends it.
    frames(29);
    EXPECT_TRUE(click->isPlaying());
    frames(1);
    EXPECT_FALSE(click->isPlaying());

    click->setVolume(0.5f);
    click->playOneShot(engine::makeClip("touch", 0.1f), 0.8f);
    // The record keeps the scale passed to playOneShot, 0.8, while the mixer gets it multiplied by
    // the source's volume: 0.5 × 0.8 = 0.4.
    const auto shots = engine.audio().takeOneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "touch");
    EXPECT_FLOAT_EQ(shots[0].volume, 0.8f);
    EXPECT_EQ(shots[0].source, "ClickSound");
    EXPECT_FLOAT_EQ(mixer().calls().back().volume, 0.4f);  // what is heard: source × scale
    EXPECT_TRUE(engine.audio().takeOneShots().empty());

    click->setEnabled(false);
    click->playOneShot(engine::makeClip("touch", 0.1f), 0.8f);
    EXPECT_TRUE(engine.audio().takeOneShots().empty());
}

TEST_F(AudioTest, GlobalPauseHoldsPlaybackAndSoundIgnoresTimeScale) {
    // With game time stopped, 60 frames still move the music on by one second; only the audio
    // system's own pause holds it there.
    world().time().setTimeScale(0.0f);
    frames(60);
    EXPECT_NEAR(music->playbackPosition(), 1.0f, 0.01f);
    engine.audio().setPaused(true);
    frames(60);
    EXPECT_NEAR(music->playbackPosition(), 1.0f, 0.01f);
    EXPECT_EQ(mixer().calls().back().what, "pause");
    engine.audio().setPaused(false);
    EXPECT_EQ(mixer().calls().back().what, "resume");
}

// What the global pause does to a one-off: caught midway, it is heard again on resume, unless
// its source lets one-shots ignore the pause (interface clicks).
TEST_F(AudioTest, TheGlobalPauseHoldsOneShotsInFlightExceptThoseThatIgnoreIt) {
    struct Case {
        const char* name;
        bool ignoresPause;
        int framesBeforePause;
        bool playedDuringPause;
        std::vector<bool> heard;  // the record's entries, `resumed` of each
    };
    for (const Case& c : {Case{"caught by the pause", false, 0, false, {false, true}},
                          Case{"ignores the pause", true, 0, false, {false}},
                          Case{"ended before the pause", false, 12, false, {false}},
                          Case{"started during the pause", false, 0, true, {false}}}) {
        click->oneShotsIgnorePause = c.ignoresPause;
        // The record carries over from one case to the next, so it is emptied before each.
        engine.audio().takeOneShots();
        // 0.15 s is 9 frames. The 12 frames of the third case let the clip end before the pause,
        // while 0 frames leave it in flight.
        const auto touch = engine::makeClip("touch", 0.15f);
        if (!c.playedDuringPause) click->playOneShot(touch, 0.8f);
        frames(c.framesBeforePause);
        engine.audio().setPaused(true);
        // A one-shot first played during the pause leaves a single entry that is not marked
        // resumed; only one cut short by the pause gets a second entry.
        if (c.playedDuringPause) click->playOneShot(touch, 0.8f);
        frames(30);
        engine.audio().setPaused(false);
        frames(30);
        std::vector<bool> heard;
        for (const auto& shot : engine.audio().takeOneShots()) heard.push_back(shot.resumed);
        EXPECT_EQ(heard, c.heard) << c.name;
        EXPECT_EQ(mixer().calls().back().what, "resume");
    }
    click->oneShotsIgnorePause = true;
    click->playOneShot(engine::makeClip("touch", 0.15f), 0.8f);
    EXPECT_TRUE(mixer().calls().back().ignoresPause) << "the mixer is told to keep it playing";
}

TEST_F(AudioTest, LeavingTheSceneStopsItsSources) {
    world().registerScene("Next", [](engine::Scene&) {});
    world().loadScene("Next");
    frames(1);
    EXPECT_EQ(mixer().calls().back().what, "stop");
    // The music is the only source that has played, so the final stop carries its channel.
    EXPECT_EQ(mixer().calls().back().channel, 1u);
}

// Counts the audio lines containing `words` that were logged after sequence number `after`. The
// log is shared by the whole process, so a caller notes lastSequence() first to leave out lines
// from earlier tests.
size_t logLinesMentioning(std::uint64_t after, const std::string& words) {
    size_t count = 0;
    for (const auto& line : engine::log().linesAfter(after)) {
        if (line.category == "audio" && line.message.find(words) != std::string::npos) ++count;
    }
    return count;
}

TEST(RecordingMixerTest, KeepsOnlyTheNewestCallsAndSaysOnceThatItDrops) {
    const std::uint64_t logStart = engine::log().lastSequence();
    // With room for 8 of the 100 calls, the first 92 (channels 0 to 91) are dropped and 92 to 99
    // remain. All those drops give just one log line.
    engine::RecordingMixer mixer(8);
    for (engine::Mixer::Channel channel = 0; channel < 100; ++channel) {
        mixer.setVolume(channel, 0.5f);
    }
    ASSERT_EQ(mixer.calls().size(), 8u);
    EXPECT_EQ(mixer.dropped(), 92u);
    EXPECT_EQ(mixer.calls().front().channel, 92u);
    EXPECT_EQ(mixer.calls().back().channel, 99u);
    EXPECT_EQ(mixer.calls().back().what, "volume");
    EXPECT_EQ(logLinesMentioning(logStart, "silent mixer"), 1u);
}

TEST_F(AudioTest, HeadlessMixerStaysWithinItsCapacity) {
    music->setEnabled(false);
    // Starts from a disabled source, so even steps switch it on and odd steps off. The final stop
    // needs an odd last step, which an even capacity gives: with 8, i ends at 23.
    for (int i = 0; i < 3 * static_cast<int>(mixer().capacity()); ++i) {
        music->setEnabled(i % 2 == 0);
    }
    EXPECT_EQ(mixer().calls().size(), mixer().capacity());
    EXPECT_GT(mixer().dropped(), 0u);
    EXPECT_EQ(mixer().calls().back().what, "stop");
}

TEST_F(AudioTest, UntakenOneShotsKeepTheNewestUpToTheCap) {
    const std::uint64_t logStart = engine::log().lastSequence();
    const auto touch = engine::makeClip("touch", 0.1f);
    constexpr size_t kCap = engine::AudioSystem::kMaxPendingOneShots;
    // The volume doubles as a serial number: five too many push out 0 to 4, so the list runs from
    // 5 to kCap + 4.
    for (size_t i = 0; i < kCap + 5; ++i) click->playOneShot(touch, static_cast<float>(i));
    auto shots = engine.audio().takeOneShots();
    ASSERT_EQ(shots.size(), kCap);
    EXPECT_FLOAT_EQ(shots.front().volume, 5.0f);
    EXPECT_FLOAT_EQ(shots.back().volume, static_cast<float>(kCap + 4));
    EXPECT_EQ(engine.audio().droppedOneShots(), 5u);
    EXPECT_EQ(logLinesMentioning(logStart, "one-off sounds"), 1u);

    // Once taken, only what plays next is reported.
    click->playOneShot(engine::makeClip("check", 0.1f), 0.5f);
    shots = engine.audio().takeOneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "check");
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f);
    // The drop count is a running total that taking the list does not reset.
    EXPECT_EQ(engine.audio().droppedOneShots(), 5u);
}

TEST_F(AudioTest, SettingTheSameVolumeTellsTheMixerNothing) {
    music->setVolume(0.3f);
    // Compared by size, which works only while the mixer is below its capacity; a full one drops a
    // call for each it adds.
    const size_t calls = mixer().calls().size();
    music->setVolume(0.3f);
    // 2.0 is clamped to 1.0 and is a change from 0.3, so it makes the one expected call; 1.5 then
    // clamps to the same value and makes none.
    music->setVolume(2.0f);
    music->setVolume(1.5f);  // clamped to the same full volume
    ASSERT_EQ(mixer().calls().size(), calls + 1);
    EXPECT_FLOAT_EQ(mixer().calls().back().volume, 1.0f);
}

}  // namespace
