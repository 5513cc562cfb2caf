#pragma once

#include <string>
#include <string_view>

namespace game {

/// Percent-encodes `text` for one header value of a "mailto:" link: every byte but the letters,
/// digits and "-._~" becomes %XX, and a line break becomes %0D%0A (a bare "\n" or "\r" is a
/// line break too), so that a space, "&", "?", "#" or a new line stays inside its field.
std::string encodeMailField(std::string_view text);

/// Percent-encodes a recipient address: the address characters "@", "." and the sub-delimiters
/// a mailbox may hold stay as written; "?", "#", "%", "/", "&", "=", spaces and anything outside
/// ASCII are encoded.
std::string encodeMailAddress(std::string_view address);

/// "mailto:" + address + "?subject=" + subject + "&body=" + body, each piece encoded, the three
/// keys present and in this order even when a piece is empty.
std::string feedbackMailLink(std::string_view address, std::string_view subject,
                             std::string_view body);

}  // namespace game
