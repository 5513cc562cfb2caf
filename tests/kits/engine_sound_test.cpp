/*
 * Checks the engine hum by the calls that reach a recording mixer as well as by the source's own
 * volume. A test notes the length of the call log, drives or idles the car, and then looks at the
 * volume changes added since. This shows that the volume follows the car between idleVolume and
 * fullVolume, and that it moves in steps of at least volumeStep instead of a little each frame.
 */
#include "kits/vehicle/engine_sound.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_mixer.h"
#include "tests/kits/kit_fixture.h"

namespace {

class EngineSoundTest : public testing::Test, public testing_support::CarFixture {
  protected:
    void SetUp() override {
        loadScene("Drive", [&](engine::Scene& scene) {
            buildGround(scene);
            car = &buildCar(scene, {0, 0.5f, 0});
            source = &car->gameObject().addComponent<engine::AudioSource>();
            hum = &car->gameObject().addComponent<kits::EngineSound>();
        });
        frames(60);  // settle on its springs
    }
    /// The volume changes the mixer heard for the hum's channel since `from`.
    std::vector<float> volumeCallsSince(size_t from) {
        // The log also holds other kinds of calls and may hold other channels, so both are
        // filtered here. The channel is read from the source at the time of asking.
        const auto& calls = static_cast<engine::RecordingMixer&>(engine.audio().mixer()).calls();
        std::vector<float> volumes;
        for (size_t i = from; i < calls.size(); ++i) {
            if (calls[i].what == "volume" && calls[i].channel == source->channel())
                volumes.push_back(calls[i].volume);
        }
        return volumes;
    }
    // Serves as a bookmark into the log: take it before the frames of interest and pass it to
    // volumeCallsSince.
    size_t callCount() {
        return static_cast<engine::RecordingMixer&>(engine.audio().mixer()).calls().size();
    }
    kits::Car* car = nullptr;
    engine::AudioSource* source = nullptr;
    kits::EngineSound* hum = nullptr;
};

TEST_F(EngineSoundTest, IdlesQuietlyWithoutTellingTheMixerEveryFrame) {
    ASSERT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip->name, "engine_hum");
    const size_t from = callCount();
    frames(600);
    // The springs' last settling may nudge it once; a call a frame would be 600.
    EXPECT_LE(volumeCallsSince(from).size(), 2u);
    // The volume may rest up to one step from its goal, because smaller differences are not sent
    // on.
    EXPECT_NEAR(source->volume(), hum->idleVolume, hum->volumeStep);
}

TEST_F(EngineSoundTest, RisesToFullAndBackInStepsTheMixerCanPlay) {
    const size_t from = callCount();
    constexpr int kDriveFrames = 60 * 12;
    // Twelve seconds at full throttle, or 720 frames; the limit below then allows fewer than 180
    // changes.
    drive(*car, 1.0f, 0.0f, kDriveFrames / 60.0f);
    const std::vector<float> rising = volumeCallsSince(from);
    ASSERT_FALSE(rising.empty());
    EXPECT_LT(rising.size(), static_cast<size_t>(kDriveFrames / 4));
    for (size_t i = 1; i < rising.size(); ++i) {
        // Each change must be upward by a whole step, so a dip on the way fails as well. The
        // factor 0.999 leaves room for float rounding.
        EXPECT_GE(rising[i] - rising[i - 1], hum->volumeStep * 0.999f) << "change " << i;
    }
    EXPECT_NEAR(source->volume(), hum->fullVolume, hum->volumeStep);

    // Held at full, the mixer hears nothing more.
    const size_t atFull = callCount();
    drive(*car, 1.0f, 0.0f, 3.0f);
    EXPECT_TRUE(volumeCallsSince(atFull).empty());

    // The input stays set until it is replaced, so the brake is held for the full 20 seconds that
    // follow.
    car->input = {0.0f, 0.0f, 1.0f, false};  // brake to a stop
    frames(60 * 20);
    EXPECT_NEAR(source->volume(), hum->idleVolume, hum->volumeStep);
}

}  // namespace
