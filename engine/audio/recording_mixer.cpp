/*
 * Stores each mixer request as a Call in a bounded queue, in the order received, and makes no
 * sound. The overrides only fill in the fields; record applies the limit.
 */
#include "engine/audio/recording_mixer.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// With a capacity of 0, record would find the empty queue full and pop from it, so the minimum is
// 1.
RecordingMixer::RecordingMixer(size_t capacity) : m_capacity(std::max<size_t>(1, capacity)) {}

void RecordingMixer::play(Channel channel, const AudioClip& clip, float volume, bool loop) {
    record({"play", channel, clip.name, volume, loop});
}

void RecordingMixer::stop(Channel channel) {
    record({"stop", channel, {}, 0.0f, false});
}

void RecordingMixer::setVolume(Channel channel, float volume) {
    record({"volume", channel, {}, volume, false});
}

void RecordingMixer::playOneShot(const AudioClip& clip, float volume, bool ignoresPause) {
    // Channel 0 marks a call tied to no source; AudioSystem numbers its channels from 1.
    record({"oneshot", 0, clip.name, volume, false, ignoresPause});
}

void RecordingMixer::setPaused(bool paused) {
    record({paused ? "pause" : "resume", 0, {}, 0.0f, false});
}

void RecordingMixer::record(Call call) {
    if (m_calls.size() == m_capacity) {
        m_calls.pop_front();
        // clear() leaves the count alone, so the message appears once per mixer.
        if (m_dropped++ == 0) {
            log().info("audio", "the silent mixer keeps only its newest " +
                                    std::to_string(m_capacity) + " calls; older ones are dropped");
        }
    }
    m_calls.push_back(std::move(call));
}

}  // namespace engine
