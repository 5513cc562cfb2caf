#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `text` made safe to print on one line of a UTF-8 stream: line breaks become spaces, other
/// control bytes read as `\xNN`, and bytes that are not well-formed UTF-8 become U+FFFD. Text
/// that is already printable comes back unchanged.
std::string printableText(std::string_view text);

}  // namespace engine
