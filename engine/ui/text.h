#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A piece of text in one colour, from the markup of a Text.
struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
    bool bold = false;
};

/// Interface text. The content may hold markup: <color=#RRGGBB>, <color=#RRGGBBAA> or a colour
/// name (red, green, blue, yellow, white, black, orange, grey/gray, cyan, magenta) up to
/// </color>, and <b>…</b>; any other tag is shown as written.
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    /// In reference pixels.
    int fontSize = 28;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;

    /// The content split into runs of one colour, the markup removed.
    std::vector<TextRun> runs() const;
    /// The content without markup.
    std::string plainText() const;
};

/// Parses colour markup (see Text); `base` is the colour outside any <color> tag.
std::vector<TextRun> parseRichText(std::string_view text, glm::vec4 base, bool baseBold = false);

}  // namespace engine
