/*
 * Pulls each line byte by byte from the stream's buffer, so the size limit applies before the end
 * of the line is known.
 */
#include "app/driver/command_reader.h"

#include <string_view>

namespace curbside {

std::optional<CommandReader::Line> CommandReader::next() {
    Line line;
    bool any = false;
    std::streambuf* buffer = m_in.rdbuf();
    for (;;) {
        const int next = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
        if (next == std::char_traits<char>::eof()) {
            m_in.setstate(std::ios::eofbit);
            // Input that ends without a line break still yields its last line; only an end with no
            // byte read gives nothing.
            if (!any) return std::nullopt;
            break;
        }
        any = true;
        if (next == '\n') break;
        if (line.tooLong) continue;  // skipped to its end
        // Tested before appending: 65536 bytes fit, and one more before the line break, even a
        // carriage return, makes the line too long.
        if (line.text.size() == kMaxLineBytes) {
            line.tooLong = true;
            line.text.clear();
            line.text.shrink_to_fit();
            continue;
        }
        line.text += static_cast<char>(next);
    }
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    if (m_first) {
        m_first = false;
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (std::string_view(line.text).starts_with(kByteOrderMark)) {
            line.text.erase(0, kByteOrderMark.size());
        }
    }
    return line;
}

}  // namespace curbside
