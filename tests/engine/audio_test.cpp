#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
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
            click = &clickObject.addComponent<engine::AudioSource>();
        });
    }
    engine::RecordingMixer& mixer() {
        return static_cast<engine::RecordingMixer&>(engine.audio().mixer());
    }
    engine::AudioSource* music = nullptr;
    engine::AudioSource* click = nullptr;
};

TEST_F(AudioTest, PlayOnAwakeLoopsUntilDisabled) {
    EXPECT_TRUE(music->isPlaying());
    frames(60 * 45);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->playbackPosition(), 15.0f, 0.01f);
    music->setEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    music->play();  // a disabled source plays nothing
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(mixer().calls().back().what, "stop");
}

TEST_F(AudioTest, OneOffClipEndsAndOneShotsAreRecorded) {
    click->clip = engine::makeClip("win_jingle", 0.5f);
    click->play();
    frames(29);
    EXPECT_TRUE(click->isPlaying());
    frames(1);
    EXPECT_FALSE(click->isPlaying());

    click->setVolume(0.5f);
    click->playOneShot(engine::makeClip("touch", 0.1f), 0.8f);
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

TEST_F(AudioTest, LeavingTheSceneStopsItsSources) {
    world().registerScene("Next", [](engine::Scene&) {});
    world().loadScene("Next");
    frames(1);
    EXPECT_EQ(mixer().calls().back().what, "stop");
    EXPECT_EQ(mixer().calls().back().channel, 1u);
}

}  // namespace
