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
// Music and other long clips: only the two started last are kept (a menu's tune and the level's,
// or the garage's), so that going back and forth between two screens makes none again; a third
// lets the older ones go unless something plays them. Short effects all stay, as they come back
// at any moment.
constexpr float kLongClipSeconds = 5.0f;
constexpr size_t kLongClipsKept = 2;

// Maps 0 to 1 onto SDL_mixer's integer scale, whose top is 128: 0.5 gives 64, and 1.7 is held at
// 128.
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
    const bool isLong = clip.lengthSeconds > kLongClipSeconds;
    if (isLong) {
        // The long clips kept, the one started last first.
        std::erase(m_longClips, clip.name);
        m_longClips.insert(m_longClips.begin(), clip.name);
    }
    auto found = m_sounds.find(clip.name);
    if (found != m_sounds.end()) return found->second->chunk;
    if (isLong) forgetOlderLongClips();
    auto sound = std::make_unique<Sound>();
    sound->samples = synthesizeClip(clip.name, clip.lengthSeconds, kRate);
    sound->chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                          static_cast<Uint32>(sound->samples.size() * sizeof(std::int16_t)));
    Mix_Chunk* chunk = sound->chunk;
    m_sounds.emplace(clip.name, std::move(sound));
    return chunk;
}

void SdlMixer::forgetOlderLongClips() {
    std::set<const Mix_Chunk*> playing;
    for (int channel = 0; channel < kAllChannels; ++channel) {
        if (Mix_Playing(channel)) playing.insert(Mix_GetChunk(channel));  // paused ones too
    }
    for (size_t i = kLongClipsKept; i < m_longClips.size();) {
        auto sound = m_sounds.find(m_longClips[i]);
        if (sound != m_sounds.end() && playing.count(sound->second->chunk)) {
            ++i;
            continue;
        }
        if (sound != m_sounds.end()) {
            Mix_FreeChunk(sound->second->chunk);
            m_sounds.erase(sound);
        }
        m_longClips.erase(m_longClips.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool SdlMixer::keeps(const std::string& clipName) const {
    return m_sounds.count(clipName) > 0;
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
