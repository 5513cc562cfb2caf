#include "game/ads/reward_target.h"

#include <array>

#include "engine/core/log.h"
#include "game/state/save_keys.h"

namespace game {
namespace {

using namespace std::chrono;

// The order is the argument order of whyNoTime: savedRewardTarget reads the keys by position and
// passes fields 0 to 5 on as year to second.
constexpr std::array kTargetKeys{keys::kYear, keys::kMonth,  keys::kDay,
                                 keys::kHour, keys::kMinute, keys::kSecond};

// Why the fields make no date and time, or empty when they make one.
std::optional<std::string> whyNoTime(int y, int mo, int d, int h, int mi, int s,
                                     std::optional<engine::LocalTime>& time) {
    if (y < static_cast<int>(year::min()) || y > static_cast<int>(year::max()))
        return "year " + std::to_string(y);
    if (mo < 1 || mo > 12) return "month " + std::to_string(mo);
    if (d < 1) return "day " + std::to_string(d);
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    if (!date.ok()) return "day " + std::to_string(d) + " of month " + std::to_string(mo);
    if (h < 0 || h > 23) return "hour " + std::to_string(h);
    if (mi < 0 || mi > 59) return "minute " + std::to_string(mi);
    if (s < 0 || s > 59) return "second " + std::to_string(s);
    time = engine::LocalTime{local_days{date} + hours{h} + minutes{mi} + seconds{s}};
    return std::nullopt;
}

// `reading` when the clock shows it; inside a daylight-saving gap, the first minute after the
// jump, the moment the clock went on to. Clocks jump forward by at most a few hours; a day of
// minutes is far more than any gap.
engine::LocalTime shownByTheClock(engine::LocalTime reading) {
    for (int minute = 0; minute < 24 * 60 && !engine::localTimeExists(reading); ++minute) {
        reading = floor<minutes>(reading) + minutes{1};
    }
    return reading;
}

}  // namespace

std::optional<engine::LocalTime> savedRewardTarget(const SavedState& saved, std::string_view who) {
    if (!saved.hasKey(keys::kYear)) return std::nullopt;
    std::array<int, kTargetKeys.size()> fields{};
    for (size_t i = 0; i < kTargetKeys.size(); ++i) fields[i] = saved.getInt(kTargetKeys[i]);
    std::optional<engine::LocalTime> time;
    if (auto why =
            whyNoTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], time)) {
        engine::log().warning("rewards", std::string(who) +
                                             ": the saved reward time is no time of the clock (" +
                                             *why + "); starting a fresh one");
        return std::nullopt;
    }
    // Saved in another zone or by a build that did not move it past the gap: the reward is due
    // when the clock comes out of the jump, not a fresh wait later.
    const engine::LocalTime shown = shownByTheClock(*time);
    if (shown != *time) {
        engine::log().info("rewards",
                           std::string(who) + ": the saved reward time " +
                               engine::formatLocalTime(*time) +
                               " was skipped by a daylight-saving change; reading it as " +
                               engine::formatLocalTime(shown));
    }
    return shown;
}

engine::LocalTime saveRewardTarget(SavedState& saved, engine::LocalTime target) {
    const engine::LocalTime whole = shownByTheClock(floor<seconds>(target));
    const auto days = floor<std::chrono::days>(whole);
    const year_month_day date{days};
    const hh_mm_ss clock{whole - days};
    auto together = saved.batch();
    saved.setInt(keys::kYear, static_cast<int>(date.year()));
    saved.setInt(keys::kMonth, static_cast<int>(static_cast<unsigned>(date.month())));
    saved.setInt(keys::kDay, static_cast<int>(static_cast<unsigned>(date.day())));
    saved.setInt(keys::kHour, static_cast<int>(clock.hours().count()));
    saved.setInt(keys::kMinute, static_cast<int>(clock.minutes().count()));
    saved.setInt(keys::kSecond, static_cast<int>(clock.seconds().count()));
    return whole;
}

engine::LocalTime loadRewardTarget(SavedState& saved, engine::LocalTime now, RewardSpan fresh,
                                   std::string_view who) {
    // A saved target is returned even when it has passed; an expired wait thus stays expired
    // instead of starting again.
    if (auto target = savedRewardTarget(saved, who)) return *target;
    // The in-memory target keeps its milliseconds; only the save drops them.
    const engine::LocalTime target = now + fresh;
    saveRewardTarget(saved, target);
    return target;
}

float spanSeconds(RewardSpan span) {
    return static_cast<float>(duration<double>(span).count());
}

SpanParts spanParts(RewardSpan span) {
    const bool negative = span < RewardSpan::zero();
    // The sign comes off before rounding, so fractions drop toward zero: -90.5 s gives 90 and then
    // {0, -1, -30}, where flooring the negative span would give -91.
    const auto magnitude = floor<seconds>(negative ? -span : span);
    const hh_mm_ss parts{magnitude % days{1}};
    const long long sign = negative ? -1 : 1;
    return {sign * parts.hours().count(), sign * parts.minutes().count(),
            sign * parts.seconds().count()};
}

}  // namespace game
