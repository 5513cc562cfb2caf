#include "game/level/run_state.h"

#include <array>

namespace game {
namespace {

constexpr float kFailureTimeScale = 0.2f;

// One row a state, in the order of RunState. The time scale of the win is its screens' choice:
// the three seconds of the win sequence run at full speed, some screens then stop time.
const std::array<RunStateLook, 6> kLooks{{
    // Briefing: nothing can be driven and the minimap waits behind the popup.
    {.driving = false, .minimap = false},
    // Running
    {.timeScale = 1.0f,
     .audioPaused = false,
     .driving = true,
     .minimap = true,
     .pauseButton = true,
     .sideControls = true,
     .nativeBanner = false},
    // Paused
    {.timeScale = 0.0f,
     .audioPaused = true,
     .minimap = false,
     .pauseButton = false,
     .sideControls = false,
     .nativeBanner = true},
    // Info
    {.timeScale = 0.0f,
     .audioPaused = true,
     .minimap = false,
     .pauseButton = false,
     .nativeBanner = true},
    // Won
    {.driving = false, .minimap = false, .pauseButton = false},
    // Failed
    {.timeScale = kFailureTimeScale,
     .driving = false,
     .minimap = false,
     .sideControls = false,
     .nativeBanner = true},
}};

constexpr std::array<std::string_view, 6> kNames{"Briefing", "Running", "Paused",
                                                 "Info",     "Won",     "Failed"};

}  // namespace

const RunStateLook& lookOf(RunState state) {
    return kLooks[static_cast<size_t>(state)];
}

std::string_view runStateName(RunState state) {
    return kNames[static_cast<size_t>(state)];
}

}  // namespace game
