/*
 * Plays the engine's sounds on a fixed set of SDL_mixer channels, split into ranges for audio
 * sources, interface clicks and other one-shots. The constructor opens the device and sets up the
 * ranges; if that fails, m_open stays false and the playback calls return at once. A clip is
 * synthesized the first time it is played and then kept by name until destruction, so later plays
 * reuse its samples.
 */
#include "platform/sdl/sdl_mixer.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"
#include "platform/synth/clip_synth.h"

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr int kSourceChannels = 32;  // reserved, one per audio source (by its number)
// Then the one-shots that play through the pause (interface clicks), then all other one-shots.
constexpr int kUnpausedChannels = 8;
// The ranges are 0 to 31 for sources, 32 to 39 for clicks and 40 to 63 for the other one-shots.
constexpr int kFirstEffectChannel = kSourceChannels + kUnpausedChannels;
constexpr int kAllChannels = 64;
constexpr int kUnpausedGroup = 1;
constexpr int kEffectGroup = 2;

// Maps 0 to 1 onto SDL_mixer's integer scale, whose top is 128: 0.5 gives 64, and 1.7 is held at
// 128.
int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

}  // namespace

SdlMixer::SdlMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::log().warning("audio",
                              std::string("no sound device, playing silently: ") + SDL_GetError());
        return;
    }
    m_open = true;
    // The channels must exist before they can be put into groups.
    Mix_AllocateChannels(kAllChannels);
    Mix_ReserveChannels(kSourceChannels);
    Mix_GroupChannels(kSourceChannels, kFirstEffectChannel - 1, kUnpausedGroup);
    Mix_GroupChannels(kFirstEffectChannel, kAllChannels - 1, kEffectGroup);
}

SdlMixer::~SdlMixer() {
    if (!m_open) return;
    // Playback stops before the chunks are freed, and the chunks go before the device closes.
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : m_sounds) Mix_FreeChunk(sound->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The remainder keeps any channel number inside the source range; 33 lands on 1 and shares it.
int SdlMixer::sdlChannel(Channel channel) {
    return static_cast<int>(channel % kSourceChannels);
}

Mix_Chunk* SdlMixer::chunkFor(const engine::AudioClip& clip) {
    auto found = m_sounds.find(clip.name);
    if (found != m_sounds.end()) return found->second->chunk;
    auto sound = std::make_unique<Sound>();
    const auto mono = synthesizeClip(clip.name, clip.lengthSeconds, kRate);
    // The device is opened in stereo, so each mono sample is written twice, left and right.
    sound->samples.resize(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i)
        sound->samples[2 * i] = sound->samples[2 * i + 1] = mono[i];
    // The chunk points into the samples without copying them, so the vector must stay unchanged
    // for as long as the chunk is in use.
    sound->chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                          static_cast<Uint32>(sound->samples.size() * sizeof(std::int16_t)));
    Mix_Chunk* chunk = sound->chunk;
    m_sounds.emplace(clip.name, std::move(sound));
    return chunk;
}

void SdlMixer::play(Channel channel, const engine::AudioClip& clip, float volume, bool loop) {
    if (!m_open) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    const int sdl = sdlChannel(channel);
    Mix_Volume(sdl, mixVolume(volume));
    Mix_PlayChannel(sdl, chunk, loop ? -1 : 0);
}

void SdlMixer::stop(Channel channel) {
    if (m_open) Mix_HaltChannel(sdlChannel(channel));
}

void SdlMixer::setVolume(Channel channel, float volume) {
    if (m_open) Mix_Volume(sdlChannel(channel), mixVolume(volume));
}

void SdlMixer::playOneShot(const engine::AudioClip& clip, float volume, bool ignoresPause) {
    if (!m_open) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    const int group = ignoresPause ? kUnpausedGroup : kEffectGroup;
    int sdl = Mix_GroupAvailable(group);
    // With every click channel busy, the one that started first is cut off; an ordinary one-shot
    // is dropped instead.
    if (sdl < 0 && ignoresPause) sdl = Mix_GroupOldest(group);  // a click never goes unheard
    if (sdl < 0) return;
    Mix_Volume(sdl, mixVolume(volume));
    Mix_PlayChannel(sdl, chunk, 0);
}

void SdlMixer::setPaused(bool paused) {
    if (!m_open) return;
    if (!paused) {
        Mix_Resume(-1);
        return;
    }
    // Skips the click channels, so they go on sounding during the pause.
    for (int channel = 0; channel < kAllChannels; ++channel) {
        if (channel < kSourceChannels || channel >= kFirstEffectChannel) Mix_Pause(channel);
    }
}

}  // namespace platform
