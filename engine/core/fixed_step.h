#pragma once

namespace engine {

/// Physics advances in fixed steps of this many seconds of scaled time.
inline constexpr float kFixedStepSeconds = 1.0f / 60.0f;
/// Physics runs at most this many steps in one frame, so that a slow frame cannot make the
/// next one slower still.
inline constexpr int kMaxStepsPerFrame = 5;
/// The longest frame the engine simulates, in seconds: as much as physics catches up in one
/// frame. A platform cuts a longer real frame (a stall, a dragged window) to this, so that the
/// clock, timed waits and physics all move on by the same time.
inline constexpr double kLongestFrameSeconds =
    kMaxStepsPerFrame * static_cast<double>(kFixedStepSeconds);

}  // namespace engine
