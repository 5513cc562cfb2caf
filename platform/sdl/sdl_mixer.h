#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

struct Mix_Chunk;

namespace platform {

/// The engine's sounds through SDL_mixer: one reserved channel per audio source, free channels
/// for one-shots (a few kept apart for those that ignore the pause), clips synthesized on first
/// use, in mono; of the long clips (music) only the two started last are kept, and those
/// playing. Without a sound device it logs one line and
/// stays silent; the game runs the same.
class SdlMixer : public engine::Mixer {
  public:
    SdlMixer();
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    bool available() const { return m_open; }
    /// Bytes of sound kept for the clips played so far (mono, 16-bit).
    size_t clipBytes() const;
    /// Whether the sound of the clip of that name is kept, ready to play.
    bool keeps(const std::string& clipName) const;

    void play(Channel channel, const engine::AudioClip& clip, float volume, bool loop) override;
    void stop(Channel channel) override;
    void setVolume(Channel channel, float volume) override;
    void playOneShot(const engine::AudioClip& clip, float volume, bool ignoresPause) override;
    void setPaused(bool paused) override;

  private:
    struct Sound {
        std::vector<std::int16_t> samples;  // mono
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const engine::AudioClip& clip);
    void forgetOlderLongClips();
    static int sdlChannel(Channel channel);

    bool m_open = false;
    std::map<std::string, std::unique_ptr<Sound>> m_sounds;
    std::vector<std::string> m_longClips;  // the long ones asked for, the latest first
};

}  // namespace platform
