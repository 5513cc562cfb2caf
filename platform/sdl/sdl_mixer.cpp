#include "platform/sdl/sdl_mixer.h"

#include <algorithm>
#include <set>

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
constexpr int kFirstEffectChannel = kSourceChannels + kUnpausedChannels;
constexpr int kAllChannels = 64;
constexpr int kUnpausedGroup = 1;
constexpr int kEffectGroup = 2;
// Music and other long clips are kept only while something plays them: a menu's tune is not
// held through the level. Short effects stay, as they come back at any moment.
constexpr float kLongClipSeconds = 5.0f;

int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

}  // namespace

SdlMixer::SdlMixer() {
    // Mono: every clip is mono and nothing is panned, so a second channel would only double
    // each clip's memory. No format changes are allowed, so the clips made at kRate always
    // match the mixer; SDL converts for the device.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        engine::log().warning("audio",
                              std::string("no sound device, playing silently: ") + SDL_GetError());
        return;
    }
    m_open = true;
    Mix_AllocateChannels(kAllChannels);
    Mix_ReserveChannels(kSourceChannels);
    Mix_GroupChannels(kSourceChannels, kFirstEffectChannel - 1, kUnpausedGroup);
    Mix_GroupChannels(kFirstEffectChannel, kAllChannels - 1, kEffectGroup);
}

SdlMixer::~SdlMixer() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : m_sounds) Mix_FreeChunk(sound->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixer::sdlChannel(Channel channel) {
    return static_cast<int>(channel % kSourceChannels);
}

Mix_Chunk* SdlMixer::chunkFor(const engine::AudioClip& clip) {
    auto found = m_sounds.find(clip.name);
    if (found != m_sounds.end()) return found->second->chunk;
    if (clip.lengthSeconds > kLongClipSeconds) forgetLongClipsNotPlaying();
    auto sound = std::make_unique<Sound>();
    sound->samples = synthesizeClip(clip.name, clip.lengthSeconds, kRate);
    sound->lengthSeconds = clip.lengthSeconds;
    sound->chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                          static_cast<Uint32>(sound->samples.size() * sizeof(std::int16_t)));
    Mix_Chunk* chunk = sound->chunk;
    m_sounds.emplace(clip.name, std::move(sound));
    return chunk;
}

void SdlMixer::forgetLongClipsNotPlaying() {
    std::set<const Mix_Chunk*> playing;
    for (int channel = 0; channel < kAllChannels; ++channel) {
        if (Mix_Playing(channel)) playing.insert(Mix_GetChunk(channel));  // paused ones too
    }
    for (auto it = m_sounds.begin(); it != m_sounds.end();) {
        if (it->second->lengthSeconds > kLongClipSeconds && !playing.count(it->second->chunk)) {
            Mix_FreeChunk(it->second->chunk);
            it = m_sounds.erase(it);
        } else {
            ++it;
        }
    }
}

size_t SdlMixer::clipBytes() const {
    size_t bytes = 0;
    for (const auto& [name, sound] : m_sounds)
        bytes += sound->samples.size() * sizeof(std::int16_t);
    return bytes;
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
    for (int channel = 0; channel < kAllChannels; ++channel) {
        if (channel < kSourceChannels || channel >= kFirstEffectChannel) Mix_Pause(channel);
    }
}

}  // namespace platform
