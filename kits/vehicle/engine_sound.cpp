/*
 * Loops a hum on the object's audio source and lets its volume follow the car's speed and
 * throttle. start() prepares the source and seeds the eased level, which update() then moves a
 * tenth of the way to its goal per call.
 */
#include "kits/vehicle/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "kits/vehicle/car.h"

namespace kits {

void EngineSound::start() {
    auto* source = gameObject().getComponent<engine::AudioSource>();
    if (!source) return;
    if (!source->clip) source->clip = engine::makeClip("engine_hum", 1.0f);
    source->loop = true;
    source->setVolume(idleVolume);
    m_level = source->volume();
    source->play();
}

void EngineSound::update() {
    auto* source = gameObject().getComponent<engine::AudioSource>();
    auto* car = gameObject().getComponent<Car>();
    if (!source || !car) return;
    const float pace = std::clamp(std::abs(car->speed()) / car->topSpeed, 0.0f, 1.0f);
    const float effort = std::abs(car->input.throttle) * 0.3f;
    // At half the top speed with full throttle the share is 0.5 + 0.3 = 0.8, so the default
    // volumes give 0.15 + 0.45 * 0.8 = 0.51.
    const float wanted = idleVolume + (fullVolume - idleVolume) * std::min(1.0f, pace + effort);
    // Ease towards it so that gear-less speed changes do not click.
    m_level += (wanted - m_level) * 0.1f;
    // Comparing with the source's own volume, not the previous level, lets small changes add up
    // until they are worth sending.
    if (std::abs(m_level - source->volume()) >= volumeStep) source->setVolume(m_level);
    if (!source->isPlaying()) source->play();
}

}  // namespace kits
