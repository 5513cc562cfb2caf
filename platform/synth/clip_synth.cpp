/*
 * Builds a clip by summing notes into a float buffer and converting the result to 16-bit samples
 * at the end. The requested length and rate fix the buffer size first, then the name picks a
 * recipe that adds its notes directly or through the shared chord-and-melody loop. The engine hum
 * is the exception and writes its samples itself, without a note's envelope.
 */
#include "platform/synth/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Equal temperament: note 69 is 440 Hz and twelve steps double the frequency, so 81 gives 880 Hz
// and 57 gives 220 Hz.
float midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

struct Buffer {
    std::vector<float> samples;
    int rate;

    // The 0.01 s floor keeps a zero or negative length from reaching the size cast; at 44100 Hz it
    // leaves about 441 samples.
    Buffer(float seconds, int sampleRate)
        : samples(static_cast<size_t>(std::max(0.01f, seconds) * static_cast<float>(sampleRate)),
                  0.0f),
          rate(sampleRate) {}

    // A note with a quick attack and an exponential decay; `shape` 0 = sine, 1 = soft square.
    void note(float start, float length, float frequency, float gain, float shape = 0.0f,
              float decay = 4.0f) {
        const auto first = static_cast<size_t>(start * static_cast<float>(rate));
        const auto count = static_cast<size_t>(length * static_cast<float>(rate));
        // The second test cuts a note off at the end of the buffer, which never grows.
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            // The 5 ms rise and the 20 ms fall bring the note to zero at both ends, so it starts
            // and stops without a click.
            const float attack = std::min(1.0f, t / 0.005f);
            const float release = std::min(1.0f, (length - t) / 0.02f);
            const float envelope = attack * release * std::exp(-decay * t);
            const float phase = kTau * frequency * t;
            const float sine = std::sin(phase);
            const float square = std::tanh(3.0f * sine);
            // Adding rather than assigning lets overlapping notes mix; the sum may pass 1.0 until
            // pcm() limits it.
            samples[first + i] += gain * envelope * (sine * (1.0f - shape) + square * shape);
        }
    }

    std::vector<std::int16_t> pcm() const {
        std::vector<std::int16_t> out(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            // Clamping comes before the cast because a float outside the 16-bit range has no
            // defined conversion.
            out[i] = static_cast<std::int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32000.0f);
        }
        return out;
    }
};

// A calm four-chord loop with a melody on top; `root` sets the key, `tempo` in beats a second.
void music(Buffer& b, int root, float tempo, float seconds) {
    const int chords[4][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}};
    const int melody[16] = {7, 9, 7, 4, 4, 5, 4, 0, 2, 4, 5, 7, 9, 7, 5, 4};
    const float beat = 1.0f / tempo;
    // A partial last beat is dropped: 9.8 s at tempo 2 gives 19 beats, the last starting at 9.0 s.
    const int beats = static_cast<int>(seconds / beat);
    for (int n = 0; n < beats; ++n) {
        const float at = static_cast<float>(n) * beat;
        // Chords change every four beats, so they and the melody both repeat after 16: beat 21
        // takes chord 1 and melody step 5.
        const auto& chord = chords[(n / 4) % 4];
        if (n % 4 == 0) {
            for (int k = 0; k < 3; ++k)
                b.note(at, beat * 4.0f, midi(root + chord[k] - 12), 0.07f, 0.2f, 0.8f);
            b.note(at, beat * 2.0f, midi(root + chord[0] - 24), 0.12f, 0.0f, 1.5f);
        }
        b.note(at, beat * 0.9f, midi(root + 12 + melody[n % 16]), 0.09f, 0.1f, 3.0f);
    }
}

}  // namespace

std::vector<std::int16_t> synthesizeClip(std::string_view name, float seconds, int sampleRate) {
    Buffer b(seconds, sampleRate);
    if (name == "touch") {
        b.note(0.0f, 0.06f, 1400.0f, 0.5f, 0.0f, 60.0f);
    } else if (name == "win_jingle") {
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            b.note(0.12f * static_cast<float>(i), 0.5f, midi(notes[i]), 0.35f, 0.3f, 3.0f);
        // The closing chord enters at 0.5 s over the last run note and ends at 1.3 s, so a shorter
        // clip cuts it.
        for (int n : {72, 76, 79}) b.note(0.5f, 0.8f, midi(n), 0.18f, 0.3f, 2.0f);
    } else if (name == "failure") {
        const int notes[] = {67, 63, 60, 55};
        for (int i = 0; i < 4; ++i)
            b.note(0.18f * static_cast<float>(i), 0.35f, midi(notes[i]), 0.35f, 0.5f, 4.0f);
    } else if (name == "check") {
        b.note(0.0f, 0.1f, midi(84), 0.4f, 0.0f, 10.0f);
        b.note(0.09f, 0.18f, midi(91), 0.4f, 0.0f, 8.0f);
    } else if (name == "engine_hum") {
        // Whole cycles of 50 Hz and its harmonics, so that the loop has no seam.
        for (size_t i = 0; i < b.samples.size(); ++i) {
            // The wave repeats every 20 ms, so the loop closes smoothly only if the clip lasts a
            // multiple of that.
            const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            float v = 0.0f;
            for (int h = 1; h <= 6; ++h)
                v += std::sin(kTau * 50.0f * static_cast<float>(h) * t) / static_cast<float>(h * h);
            b.samples[i] = 0.3f * v;
        }
    } else if (name == "menu_music") {
        music(b, 60, 2.0f, seconds);
    } else if (name == "level_music") {
        music(b, 65, 2.6f, seconds);
    } else if (name == "story_bg") {
        music(b, 57, 1.6f, seconds);
    } else if (name.starts_with("sting")) {
        // The last character must be a digit: "sting1" gives root 59 and "sting4" gives 65.
        const int root = 57 + 2 * (name.back() - '0');
        for (int n : {0, 3, 7, 12}) b.note(0.0f, seconds, midi(root + n), 0.15f, 0.4f, 1.5f);
    } else {
        b.note(0.0f, seconds, 660.0f, 0.2f, 0.0f, 3.0f);
    }
    return b.pcm();
}

}  // namespace platform
