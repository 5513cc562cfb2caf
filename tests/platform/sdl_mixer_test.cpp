/*
 * Plays clips through the mixer and checks which of them it still holds afterwards, and in how
 * many bytes. Long tunes are dropped by how recently they were started, unless they are still
 * playing.
 */
#include "platform/sdl/sdl_mixer.h"

#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"

namespace {

constexpr size_t kBytesASecond = 44100 * sizeof(std::int16_t);  // mono, 16-bit

// The mixer on SDL's silent device, which mixes as a sound card would.
class SdlMixerTest : public testing::Test {
  protected:
    // Runs before any fixture object exists, so the driver is set before the mixer member is
    // constructed.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        if (!mixer.available()) GTEST_SKIP() << "no audio device: " << SDL_GetError();
    }
    platform::SdlMixer mixer;
    engine::AudioClipRef menuTune = engine::makeClip("menu_music", 24.0f);
    engine::AudioClipRef garageTune = engine::makeClip("garage_music", 24.0f);
    engine::AudioClipRef levelTune = engine::makeClip("level_music", 24.0f);
    engine::AudioClipRef click = engine::makeClip("touch", 0.15f);
};

TEST_F(SdlMixerTest, AClipIsKeptInMono) {
    mixer.play(0, *menuTune, 1.0f, true);
    // 24 s × 44100 samples × 2 bytes = 2,116,800 bytes; stereo would take twice that.
    EXPECT_EQ(mixer.clipBytes(), 24 * kBytesASecond);
}

// Menu, garage, level selection (the menu's tune again), level: the garage's tune goes.
TEST_F(SdlMixerTest, OfTheTunesOnlyTheTwoStartedLastAreKept) {
    // The menu's tune starts first and third. Its second start counts, which leaves the garage's
    // as the oldest.
    for (const auto& tune : {menuTune, garageTune, menuTune, levelTune}) {
        mixer.stop(0);
        mixer.play(0, *tune, 1.0f, true);
    }
    EXPECT_TRUE(mixer.keeps("menu_music"));
    EXPECT_TRUE(mixer.keeps("level_music"));
    EXPECT_FALSE(mixer.keeps("garage_music"));
    EXPECT_EQ(mixer.clipBytes(), 48 * kBytesASecond);
}

// Nothing is stopped between the calls, so three tunes stay, one more than the two kept once
// stopped.
TEST_F(SdlMixerTest, TunesStillPlayingAndShortEffectsAreKept) {
    mixer.playOneShot(*click, 1.0f, false);
    mixer.play(0, *menuTune, 1.0f, true);
    mixer.play(1, *garageTune, 1.0f, true);
    mixer.play(2, *levelTune, 1.0f, true);
    for (const char* name : {"touch", "menu_music", "garage_music", "level_music"}) {
        EXPECT_TRUE(mixer.keeps(name)) << name;
    }
}

}  // namespace
