/*
 * Keeps real playback time for the registered sources and the one-off sounds, and passes the
 * global pause to the mixer. A one-off can enter two lists: one counts down its remaining time so
 * that a pause can catch it, the other holds a record until a tool takes it. Channels are handed
 * out in rising order from 1 and are not reused.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/recording_mixer.h"
#include "engine/core/log.h"

namespace engine {

// A null mixer is replaced here, so the other methods dereference m_mixer without a check.
AudioSystem::AudioSystem(std::unique_ptr<Mixer> mixer)
    : m_mixer(mixer ? std::move(mixer) : std::make_unique<RecordingMixer>()) {}

void AudioSystem::setPaused(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    m_mixer->setPaused(paused);
    for (Sounding& sound : m_sounding) {
        if (sound.ignoresPause) continue;
        if (!paused && sound.held) {
            // What the pause cut is heard now, where it stopped.
            OneShot again = sound.shot;
            again.resumed = true;
            keepForTools(std::move(again));
        }
        // A one-off started during a pause has held false, so resuming does not record it a second
        // time.
        sound.held = paused;
    }
}

void AudioSystem::startOneShot(OneShot shot, float seconds, bool ignoresPause) {
    keepForTools(shot);
    // A sound with no length is still recorded, but there is nothing left of it for a pause to
    // catch.
    if (seconds > 0.0f) m_sounding.push_back({std::move(shot), seconds, ignoresPause});
}

void AudioSystem::advance(float unscaledSeconds) {
    for (Sounding& sound : m_sounding) {
        // This runs before the pause check below, so one-offs that play through a pause still
        // reach their end.
        if (!sound.held) sound.remaining -= unscaledSeconds;
    }
    std::erase_if(m_sounding, [](const Sounding& sound) { return sound.remaining <= 0.0f; });
    if (m_paused) return;
    // Copy: a source that ends may cause others to be added or removed.
    const auto sources = m_sources;
    for (AudioSource* source : sources) {
        // The copied pointer is compared with the live list before it is used: a source removed by
        // an earlier one is skipped, and one added meanwhile waits for the next advance.
        if (std::find(m_sources.begin(), m_sources.end(), source) != m_sources.end()) {
            source->advance(unscaledSeconds);
        }
    }
}

std::vector<AudioSystem::OneShot> AudioSystem::takeOneShots() {
    std::vector<OneShot> shots(std::make_move_iterator(m_oneShots.begin()),
                               std::make_move_iterator(m_oneShots.end()));
    m_oneShots.clear();
    return shots;
}

void AudioSystem::keepForTools(OneShot shot) {
    if (m_oneShots.size() == kMaxPendingOneShots) {
        m_oneShots.pop_front();
        if (m_droppedOneShots++ == 0) {
            log().info("audio", "one-off sounds nobody has taken are kept up to the newest " +
                                    std::to_string(kMaxPendingOneShots) +
                                    "; older ones are dropped");
        }
    }
    m_oneShots.push_back(std::move(shot));
}

Mixer::Channel AudioSystem::addSource(AudioSource& source) {
    m_sources.push_back(&source);
    return m_nextChannel++;
}

void AudioSystem::removeSource(AudioSource& source) {
    std::erase(m_sources, &source);
}

}  // namespace engine
