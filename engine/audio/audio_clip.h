#pragma once

#include <memory>
#include <string>
#include <vector>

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

/// Where sounds go: the platform's speakers, or a recorder when headless.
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

/// A mixer that plays nothing and remembers what it was asked, for headless runs and tests.
class RecordingMixer : public Mixer {
  public:
    struct Call {
        std::string what;  ///< "play", "stop", "volume", "oneshot", "pause", "resume"
        Channel channel = 0;
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        bool ignoresPause = false;  ///< for "oneshot"
    };

    void play(Channel channel, const AudioClip& clip, float volume, bool loop) override {
        m_calls.push_back({"play", channel, clip.name, volume, loop, false});
    }
    void stop(Channel channel) override {
        m_calls.push_back({"stop", channel, {}, 0.0f, false, false});
    }
    void setVolume(Channel channel, float volume) override {
        m_calls.push_back({"volume", channel, {}, volume, false, false});
    }
    void playOneShot(const AudioClip& clip, float volume, bool ignoresPause) override {
        m_calls.push_back({"oneshot", 0, clip.name, volume, false, ignoresPause});
    }
    void setPaused(bool paused) override {
        m_calls.push_back({paused ? "pause" : "resume", 0, {}, 0.0f, false, false});
    }

    const std::vector<Call>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

  private:
    std::vector<Call> m_calls;
};

}  // namespace engine
