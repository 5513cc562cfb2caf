/*
 * Turns a component's lifecycle events and the game's calls into mixer commands, while keeping its
 * own record of playback. Waking registers the source with the world's AudioSystem and obtains the
 * channel that its later clip commands use. The position and the natural end of a clip come from
 * the seconds passed to advance, not from the mixer. Without an AudioSystem, starting a sound does
 * nothing.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

AudioSystem* AudioSource::system() const {
    return world().system<AudioSystem>();
}

void AudioSource::awake() {
    if (AudioSystem* audio = system()) m_channel = audio->addSource(*this);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
    // The system's list holds raw pointers, so this one must be out of it before the source goes
    // away.
    if (AudioSystem* audio = system()) audio->removeSource(*this);
    m_channel = 0;
}

void AudioSource::setVolume(float volume) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    if (clamped == m_volume) return;  // the mixer already has it
    m_volume = clamped;
    // A stopped source only stores the value; the next play hands it to the mixer.
    if (m_playing) {
        if (AudioSystem* audio = system()) audio->mixer().setVolume(m_channel, m_volume);
    }
}

void AudioSource::play() {
    if (!isActiveAndEnabled() || !clip) return;
    AudioSystem* audio = system();
    if (!audio) return;
    m_playing = true;
    m_position = 0.0f;
    audio->mixer().play(m_channel, *clip, m_volume, loop);
}

void AudioSource::stop() {
    if (!m_playing) return;
    m_playing = false;
    m_position = 0.0f;
    if (AudioSystem* audio = system()) audio->mixer().stop(m_channel);
}

void AudioSource::playOneShot(const AudioClipRef& sound, float volumeScale) {
    if (!isActiveAndEnabled() || !sound) return;
    AudioSystem* audio = system();
    if (!audio) return;
    const float scale = std::max(0.0f, volumeScale);
    // At volume 0.5 a scale of 3 gives 1.5, which is capped to 1 for the mixer; the record made
    // below keeps the 3.
    audio->mixer().playOneShot(*sound, std::min(1.0f, m_volume * scale), oneShotsIgnorePause);
    audio->startOneShot({sound->name, scale, gameObject().name()}, sound->lengthSeconds,
                        oneShotsIgnorePause);
}

void AudioSource::advance(float seconds) {
    if (!m_playing || !clip) return;
    m_position += seconds;
    if (m_position < clip->lengthSeconds) return;
    if (loop) {
        // In a 2-second clip, position 5 wraps to 1. A zero length is kept from fmod, which would
        // return NaN.
        m_position = clip->lengthSeconds > 0.0f ? std::fmod(m_position, clip->lengthSeconds) : 0.0f;
    } else {
        m_playing = false;
        m_position = 0.0f;
    }
}

}  // namespace engine
