/*
 * Rewrites text for one line of UTF-8 output in a single pass. ASCII bytes are handled directly;
 * at any other byte a checker returns the length of a valid sequence, which is copied whole, or 0,
 * which costs one replacement character.
 */
#include "engine/core/printable_text.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of `text` (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0.
size_t sequenceLength(std::string_view text) {
    // The text must not be empty. The cast matters because a signed char would make bytes from
    // 0x80 up negative and break the range checks.
    const auto byte = [&](size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0, a second byte below A0 would be an overlong form; after ED, one above 9F would
        // be a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0, a second byte below 90 would be overlong; after F4, one above 8F would pass
        // U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c < 0x80) {
            if (c == '\n' || c == '\r') {
                out += ' ';
            } else if (c < 0x20 || c == 0x7F) {
                // Room for four characters and the terminator: byte 1B becomes \x1B.
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        if (const size_t length = sequenceLength(text.substr(i))) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += kReplacement;
            // Moving on by one byte keeps good text after a bad one: E2 followed by 41 gives a
            // replacement and then A.
            ++i;
        }
    }
    return out;
}

}  // namespace engine
