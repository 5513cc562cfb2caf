#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/world.h"

namespace engine {

class AudioSource;

/// The sounds of a run: the sources, the global pause, and the one-off sounds heard since a
/// tool last asked. Playback time is real (unscaled) time: sound does not slow with the game.
/// The one-off sounds nobody has taken are kept up to a cap (the newest ones), so that a run
/// whose tool never asks holds steady memory.
class AudioSystem : public WorldSystem {
  public:
    static constexpr size_t kMaxPendingOneShots = 4096;

    struct OneShot {
        std::string clip;
        float volume = 0.0f;  ///< the volume scale the game asked for
        std::string source;   ///< name of the source's object
        /// Heard again: the global pause caught it before its end and has now let it go on.
        bool resumed = false;
    };

    /// `mixer` receives everything that should be heard; a RecordingMixer
    /// (engine/audio/recording_mixer.h) when omitted.
    explicit AudioSystem(std::unique_ptr<Mixer> mixer = nullptr);

    Mixer& mixer() { return *m_mixer; }
    /// Pauses every source and the one-off sounds playing at that moment, except those of
    /// sources that let their one-shots ignore the pause; while paused nothing else advances.
    /// A one-off started during the pause plays (a new sound is not held).
    void setPaused(bool paused);
    bool paused() const { return m_paused; }

    void advance(float unscaledSeconds);
    /// The one-off sounds played since the last call, oldest first (at most the newest
    /// kMaxPendingOneShots of them).
    std::vector<OneShot> takeOneShots();
    /// How many one-off sounds were dropped, untaken, to stay within the cap.
    size_t droppedOneShots() const { return m_droppedOneShots; }

    // Bookkeeping of AudioSource.
    Mixer::Channel addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    /// A one-off that starts now and lasts `seconds`; recorded as heard.
    void startOneShot(OneShot shot, float seconds, bool ignoresPause);

  private:
    /// Keeps a one-off for tools, within kMaxPendingOneShots.
    void keepForTools(OneShot shot);

    struct Sounding {
        OneShot shot;
        float remaining = 0.0f;
        bool ignoresPause = false;
        bool held = false;  ///< caught by the global pause
    };

    std::unique_ptr<Mixer> m_mixer;
    std::vector<AudioSource*> m_sources;
    std::deque<OneShot> m_oneShots;
    size_t m_droppedOneShots = 0;
    std::vector<Sounding> m_sounding;  // one-offs not yet at their end
    Mixer::Channel m_nextChannel = 1;
    bool m_paused = false;
};

}  // namespace engine
