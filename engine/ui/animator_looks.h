#pragma once

#include <string_view>

namespace engine {

/// The Animator parameters the interface draws by itself. A scene asks for one of these looks by
/// setting the parameter; the window draws the look and knows nothing of what it means in the
/// game (a settings panel, a fuel warning).
namespace animator_looks {

/// A bool: the object (and everything on it) slides in from the screen's left edge while set
/// and back out while clear.
inline constexpr std::string_view kSlideOpen = "open";
/// A bool: the graphic pulses while set and its animator is enabled.
inline constexpr std::string_view kBlink = "blink";

}  // namespace animator_looks
}  // namespace engine
