/*
 * Turns a marked-up string into runs of one colour and weight in a single left-to-right scan.
 * Plain characters gather in a buffer; a recognised tag first closes the buffer into a run under
 * the old style, then changes the colour stack or the bold depth. Both Text methods repeat this
 * scan on each call, so a changed string, colour or weight shows at once and plainText drops
 * exactly the tags that runs drops.
 */
#include "engine/ui/text.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace engine {
namespace {

// Names match case-sensitively, with or without surrounding double quotes. An empty result makes
// the parser show the tag as written.
std::optional<glm::vec4> parseColor(std::string_view value) {
    static constexpr std::array<std::pair<std::string_view, glm::vec4>, 12> kNamed{{
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"lime", {0, 1, 0, 1}},
    }};
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    for (const auto& [name, color] : kNamed) {
        if (value == name) return color;
    }
    if (value.empty() || value.front() != '#' || (value.size() != 7 && value.size() != 9)) {
        return std::nullopt;
    }
    glm::vec4 color{1.0f};
    // Seven characters stop after channel 2 (3 * 2 + 1 = 7), so alpha keeps its 1.0; nine also
    // fill channel 3. "#FF8000" gives 1, 128 / 255 and 0.
    for (size_t channel = 0; channel * 2 + 1 < value.size(); ++channel) {
        unsigned byte = 0;
        const char* begin = value.data() + 1 + channel * 2;
        const auto result = std::from_chars(begin, begin + 2, byte, 16);
        // from_chars accepts "1G" as 1 and stops at the G, so the end pointer must be checked as
        // well.
        if (result.ec != std::errc{} || result.ptr != begin + 2) return std::nullopt;
        color[static_cast<int>(channel)] = static_cast<float>(byte) / 255.0f;
    }
    return color;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, glm::vec4 base, bool baseBold) {
    std::vector<TextRun> runs;
    // The bottom entry is the base colour and is not popped, so back() stays valid after stray
    // closing tags.
    std::vector<glm::vec4> colors{base};
    int boldDepth = 0;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({std::move(current), colors.back(), baseBold || boldDepth > 0});
        current.clear();
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool consumed = true;
                if (tag.starts_with("color=")) {
                    if (auto color = parseColor(tag.substr(6))) {
                        flush();
                        colors.push_back(*color);
                    } else {
                        consumed = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b") {
                    flush();
                    if (boldDepth > 0) --boldDepth;
                } else {
                    consumed = false;
                }
                if (consumed) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown tag loses only its '<' to this step and the scan resumes inside it: "a<x<b>c"
        // gives "a<x" and then a bold "c".
        current += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::vector<TextRun> Text::runs() const {
    return parseRichText(text, color, bold);
}

std::string Text::plainText() const {
    std::string plain;
    for (const TextRun& run : runs()) plain += run.text;
    return plain;
}

}  // namespace engine
