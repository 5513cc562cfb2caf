#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/device_clock.h"
#include "game/state/saved_state.h"

namespace game {

/// A span between two readings of the device's clock.
using RewardSpan = std::chrono::milliseconds;

/// The saved moment at which the next timed reward may be claimed: the six fields "year" …
/// "second" of a local date and time, whole seconds. The daily calendar and the free-coin
/// cooldown share it, so a claim in either moves the other's target too; saves rely on that.
///
/// Empty when no target is saved ("year" absent), and also when the saved fields do not make a
/// date and time (month 13, day 0, a value out of range): a hand-edited or damaged save then
/// counts as having none, which `who` names in a log line. A reading inside a daylight-saving gap
/// (saved in another zone or by another build) is read as the first minute after the jump, and
/// logged so.
std::optional<engine::LocalTime> savedRewardTarget(const SavedState& saved, std::string_view who);

/// Saves `target` as the shared target, whole seconds, in one write. A target that falls inside
/// a daylight-saving gap is moved past it, so that what is saved is always a time the clock will
/// show. Returns the time as saved.
engine::LocalTime saveRewardTarget(SavedState& saved, engine::LocalTime target);

/// The saved target when there is a good one, else `now` + `fresh`, saved: what a screen with a
/// reward timer does when it loads.
engine::LocalTime loadRewardTarget(SavedState& saved, engine::LocalTime now, RewardSpan fresh,
                                   std::string_view who);

/// The span in seconds, as the indicators count it.
float spanSeconds(RewardSpan span);

/// The hour, minute and second components of a span, days left out, each carrying the span's
/// sign, as a countdown shows them: 23 h 5 min 9 s is {23, 5, 9}; 1 day 2 h is {2, 0, 0}; a
/// span 90 s in the past is {0, -1, -30}.
struct SpanParts {
    long long hours = 0;
    long long minutes = 0;
    long long seconds = 0;
};
SpanParts spanParts(RewardSpan span);

}  // namespace game
