#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

/// A mixer that plays nothing and remembers what it was asked, for headless runs and tests.
/// It keeps only the newest `capacity` calls, so that a headless run of any length holds the
/// same memory; older calls are dropped and counted, and the first drop is said in the log.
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

    static constexpr size_t kDefaultCapacity = 4096;

    explicit RecordingMixer(size_t capacity = kDefaultCapacity);

    void play(Channel channel, const AudioClip& clip, float volume, bool loop) override;
    void stop(Channel channel) override;
    void setVolume(Channel channel, float volume) override;
    void playOneShot(const AudioClip& clip, float volume, bool ignoresPause) override;
    void setPaused(bool paused) override;

    /// The newest calls, oldest first; at most capacity() of them.
    const std::deque<Call>& calls() const { return m_calls; }
    size_t capacity() const { return m_capacity; }
    /// How many older calls have been dropped to stay within the capacity.
    size_t dropped() const { return m_dropped; }
    void clear() { m_calls.clear(); }

  private:
    void record(Call call);

    std::deque<Call> m_calls;
    size_t m_capacity;
    size_t m_dropped = 0;
};

}  // namespace engine
