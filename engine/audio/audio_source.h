#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSystem;

/// Plays one clip at a time (music, an engine hum) plus any number of one-off sounds.
/// A disabled source, or one on an inactive object, plays nothing; disabling it stops it.
class AudioSource : public Component {
  public:
    AudioClipRef clip;
    bool loop = false;
    /// Starts the clip when the source becomes enabled on an active object.
    bool playOnAwake = false;
    /// Its one-shots play on through the global pause, as a phone's interface sounds do: the
    /// click of a button that pauses the game is heard once, at the press, not cut by the pause
    /// and heard again when the game resumes.
    bool oneShotsIgnorePause = false;

    float volume() const { return m_volume; }
    /// Clamped to 0..1; the mixer hears of it only when it changes.
    void setVolume(float volume);

    void play();
    void stop();
    bool isPlaying() const { return m_playing; }
    /// Plays `sound` once at `volumeScale` times this source's volume, over whatever plays.
    void playOneShot(const AudioClipRef& sound, float volumeScale = 1.0f);

    /// Seconds into the current clip.
    float playbackPosition() const { return m_position; }
    Mixer::Channel channel() const { return m_channel; }

    /// Moves playback on by real seconds; a one-off clip stops at its end. Called by AudioSystem.
    void advance(float seconds);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    AudioSystem* system() const;

    float m_volume = 1.0f;
    bool m_playing = false;
    float m_position = 0.0f;
    Mixer::Channel m_channel = 0;
};

}  // namespace engine
