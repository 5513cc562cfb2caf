#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/world.h"

namespace engine {

class AudioSource;

/// The sounds of a run: the sources, the global pause, and the one-off sounds played since a
/// tool last asked. Playback time is real (unscaled) time: sound does not slow with the game.
class AudioSystem : public WorldSystem {
  public:
    struct OneShot {
        std::string clip;
        float volume = 0.0f;  ///< the volume scale the game asked for
        std::string source;   ///< name of the source's object
    };

    /// `mixer` receives everything that should be heard; a RecordingMixer when omitted.
    explicit AudioSystem(std::unique_ptr<Mixer> mixer = nullptr);

    Mixer& mixer() { return *m_mixer; }
    /// Pauses every source (one-off sounds included); while paused nothing advances.
    void setPaused(bool paused);
    bool paused() const { return m_paused; }

    void advance(float unscaledSeconds);
    std::vector<OneShot> takeOneShots();

    // Bookkeeping of AudioSource.
    Mixer::Channel addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void recordOneShot(OneShot shot) { m_oneShots.push_back(std::move(shot)); }

  private:
    std::unique_ptr<Mixer> m_mixer;
    std::vector<AudioSource*> m_sources;
    std::vector<OneShot> m_oneShots;
    Mixer::Channel m_nextChannel = 1;
    bool m_paused = false;
};

}  // namespace engine
