#pragma once

#include <optional>
#include <string_view>

namespace game {

/// The phases of one run of the level scene. The level controller is in exactly one of them;
/// each fixes the settings that the run's screens share (see RunStateLook).
enum class RunState {
    Briefing,  ///< set up; the first-run help or the level-info popup waits for the player
    Running,   ///< the clock runs and the player drives
    Paused,    ///< the pause popup, time stopped
    Info,      ///< the level's card shown again, time stopped
    Won,       ///< the win sequence and its screens
    Failed,    ///< the loss and the skip offer, in slow motion
};

/// What entering a state sets; an empty field leaves that setting as it is, because the
/// state's own screens (the win's popups, the tutorial) decide it.
struct RunStateLook {
    std::optional<float> timeScale{};
    std::optional<bool> audioPaused{};
    std::optional<bool> driving{};       ///< the on-screen driving controls (ControlCanvas)
    std::optional<bool> minimap{};       ///< MinimappCanvas
    std::optional<bool> pauseButton{};   ///< Pause_button shown
    std::optional<bool> sideControls{};  ///< canvasother interactive
    std::optional<bool> nativeBanner{};  ///< the medium banner shown (true) or hidden (false)
};

RunStateLook lookOf(RunState state);
/// "Briefing", "Running", …: what tools and logs call the state.
std::string_view runStateName(RunState state);

}  // namespace game
