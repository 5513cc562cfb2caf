/*
 * Builds a mail link by escaping each text byte by byte, so a UTF-8 letter of two bytes becomes
 * two escapes. The subject and body share one strict rule, while the address keeps extra
 * characters such as "@".
 */
#include "game/rating/mail_link.h"

#include <cctype>

namespace game {
namespace {

bool isUnreserved(unsigned char c) {
    // isalnum is undefined for negative values other than EOF, so the byte must arrive unsigned.
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

void appendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    // The high half comes first: "&" is 0x26 and becomes %26.
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

}  // namespace

std::string encodeMailField(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Mail wants CRLF between lines; a lone CR or LF from a configured text is one break.
        if (c == '\r' || c == '\n') {
            out += "%0D%0A";
            // Skips the LF of a CRLF pair, so the pair gives one break, while LF followed by CR
            // gives two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

std::string encodeMailAddress(std::string_view address) {
    std::string out;
    out.reserve(address.size() * 3);
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keeps = isUnreserved(c) || c == '@' || c == '!' || c == '$' || c == '\'' ||
                           c == '(' || c == ')' || c == '*' || c == '+' || c == ',' || c == ';' ||
                           c == ':';
        if (keeps) {
            out += ch;
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

std::string feedbackMailLink(std::string_view address, std::string_view subject,
                             std::string_view body) {
    return "mailto:" + encodeMailAddress(address) + "?subject=" + encodeMailField(subject) +
           "&body=" + encodeMailField(body);
}

}  // namespace game
