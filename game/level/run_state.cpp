#include "game/level/run_state.h"

namespace game {
namespace {

constexpr float kFailureTimeScale = 0.2f;

}  // namespace

// Each switch names every state and has no default, so a new state does not build until it has
// its look and its name. The time scale of the win is its screens' choice: the three seconds of
// the win sequence run at full speed, some screens then stop time.
RunStateLook lookOf(RunState state) {
    switch (state) {
        case RunState::Briefing:
            // Nothing can be driven and the minimap waits behind the popup.
            return {.driving = false, .minimap = false};
        case RunState::Running:
            return {.timeScale = 1.0f,
                    .audioPaused = false,
                    .driving = true,
                    .minimap = true,
                    .pauseButton = true,
                    .sideControls = true,
                    .nativeBanner = false};
        case RunState::Paused:
            return {.timeScale = 0.0f,
                    .audioPaused = true,
                    .minimap = false,
                    .pauseButton = false,
                    .sideControls = false,
                    .nativeBanner = true};
        case RunState::Info:
            return {.timeScale = 0.0f,
                    .audioPaused = true,
                    .minimap = false,
                    .pauseButton = false,
                    .nativeBanner = true};
        case RunState::Won:
            return {.driving = false, .minimap = false, .pauseButton = false};
        case RunState::Failed:
            return {.timeScale = kFailureTimeScale,
                    .driving = false,
                    .minimap = false,
                    .sideControls = false,
                    .nativeBanner = true};
    }
    return {};  // a value outside RunState: leaves every setting as it is
}

std::string_view runStateName(RunState state) {
    switch (state) {
        case RunState::Briefing:
            return "Briefing";
        case RunState::Running:
            return "Running";
        case RunState::Paused:
            return "Paused";
        case RunState::Info:
            return "Info";
        case RunState::Won:
            return "Won";
        case RunState::Failed:
            return "Failed";
    }
    return "?";  // a value outside RunState
}

}  // namespace game
