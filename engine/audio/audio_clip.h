#pragma once

#include <memory>
#include <string>

namespace engine {

/// A sound the game can play. The platform turns the name into samples; the engine only needs
/// the length, to know when a one-off play has ended.
struct AudioClip {
    std::string name;
    float lengthSeconds = 1.0f;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

inline AudioClipRef makeClip(std::string name, float lengthSeconds) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), lengthSeconds});
}

/// Where sounds go: the platform's speakers, or a RecordingMixer when headless.
class Mixer {
  public:
    using Channel = unsigned;  ///< one per audio source

    virtual ~Mixer() = default;
    virtual void play(Channel channel, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(Channel channel) = 0;
    virtual void setVolume(Channel channel, float volume) = 0;
    /// `ignoresPause`: the sound plays on through setPaused(true), as a phone's interface
    /// sounds do.
    virtual void playOneShot(const AudioClip& clip, float volume, bool ignoresPause) = 0;
    /// Pauses or resumes everything but the one-shots that ignore the pause.
    virtual void setPaused(bool paused) = 0;
};

}  // namespace engine
