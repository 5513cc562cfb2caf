#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

/// The game's sounds, made from code: no recordings are shipped or downloaded.
/// Known names: "touch", "win_jingle", "failure", "check", "engine_hum", "menu_music",
/// "level_music", "story_bg", "sting1" … "sting4"; any other name gives a soft tone of the
/// asked length. Mono, 16-bit, at `sampleRate`.
std::vector<std::int16_t> synthesizeClip(std::string_view name, float seconds, int sampleRate);

}  // namespace platform
