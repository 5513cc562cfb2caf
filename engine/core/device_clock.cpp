/*
 * Supplies the game's local wall-clock time and converts such times to and from text. A reading is
 * a base, either the system's time or a manually advanced one, plus an offset. Setting the time
 * moves the base of a manual clock but the offset of a live one, while add changes the offset in
 * both modes. A LocalTime carries no zone, so asking whether the device's zone shows it goes
 * through the C library.
 */
#include "engine/core/device_clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

LocalTime systemLocalNow() {
    using namespace std::chrono;
    const auto nowSys = system_clock::now();
    // Whole seconds are enough to look up the zone's offset; the milliseconds are taken from
    // nowSys below.
    const std::time_t seconds = system_clock::to_time_t(nowSys);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the local offset from UTC, daylight saving included.
    const auto sinceEpoch = duration_cast<milliseconds>(nowSys.time_since_epoch());
    // With an offset of 3600, 12:00 UTC becomes 13:00 local.
    return LocalTime{sinceEpoch + std::chrono::seconds{local.tm_gmtoff}};
}

}  // namespace

DeviceClock::DeviceClock(LocalTime start) : m_manual(true), m_manualNow(start) {}

LocalTime DeviceClock::now() const {
    return (m_manual ? m_manualNow : systemLocalNow()) + m_offset;
}

void DeviceClock::advance(double seconds) {
    if (!m_manual || seconds <= 0.0) return;
    // The remainder is carried so that short frames lose no time: two advances of 0.0166 s are
    // 16.6 ms each, so the first moves the clock 16 and keeps 0.6, and the second moves it 17 and
    // keeps 0.2.
    m_manualFraction += seconds * 1000.0;
    const double whole = std::floor(m_manualFraction);
    m_manualFraction -= whole;
    m_manualNow += std::chrono::milliseconds{static_cast<long long>(whole)};
}

void DeviceClock::set(LocalTime time) {
    // Earlier shifts are dropped first, or a manual clock would read the new time plus the old
    // offset.
    m_offset = std::chrono::milliseconds{0};
    if (m_manual) {
        m_manualNow = time;
        m_manualFraction = 0.0;
    } else {
        // Only the difference is stored, so the live clock keeps running from the time just set.
        m_offset = time - systemLocalNow();
    }
}

void DeviceClock::add(double seconds) {
    m_offset += std::chrono::milliseconds{std::llround(seconds * 1000.0)};
}

std::optional<LocalTime> parseLocalTime(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    int consumed = 0;
    const std::string owned(text);
    // The %n is not counted among the seven fields; it stores how many characters were read.
    // Comparing that with the full size rejects trailing text, such as a final Z.
    if (std::sscanf(owned.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &s,
                    &consumed) != 7 ||
        static_cast<size_t>(consumed) != owned.size() || (sep != 'T' && sep != ' ')) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    // The calendar check refuses dates such as 30 February, and a seconds value of 60 is refused
    // too.
    if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return LocalTime{duration_cast<milliseconds>(local_days{date}.time_since_epoch() + hours{h} +
                                                 minutes{mi} + seconds{s})};
}

bool localTimeExists(LocalTime time) {
    using namespace std::chrono;
    // Rounding down rather than towards zero keeps the time of day non-negative for dates before
    // 1970.
    const auto days = floor<std::chrono::days>(time);
    const year_month_day date{days};
    const hh_mm_ss clock{floor<seconds>(time - days)};
    std::tm fields{};
    // A tm counts years from 1900 and months from 0, so June 2024 is stored as 124 and 5.
    fields.tm_year = static_cast<int>(date.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.tm_hour = static_cast<int>(clock.hours().count());
    fields.tm_min = static_cast<int>(clock.minutes().count());
    fields.tm_sec = static_cast<int>(clock.seconds().count());
    fields.tm_isdst = -1;  // let the zone decide, as a reading of the wall clock does
    // mktime rewrites its argument, so it gets a copy and the original stays for the comparison.
    std::tm normalized = fields;
    std::mktime(&normalized);
    // A reading the zone skips comes back moved past the gap; any other comes back as it was.
    return normalized.tm_year == fields.tm_year && normalized.tm_mon == fields.tm_mon &&
           normalized.tm_mday == fields.tm_mday && normalized.tm_hour == fields.tm_hour &&
           normalized.tm_min == fields.tm_min && normalized.tm_sec == fields.tm_sec;
}

std::string fileNameTimestamp() {
    // This reads the system clock directly, so shifting a DeviceClock does not change file names.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::string formatLocalTime(LocalTime time) {
    using namespace std::chrono;
    const auto days = floor<std::chrono::days>(time);
    const year_month_day date{days};
    // Milliseconds are dropped, not rounded: 12:00:00.999 prints as 12:00:00.
    const hh_mm_ss clock{floor<seconds>(time - days)};
    char buffer[96];  // room for any year the types can hold
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long long>(clock.hours().count()),
                  static_cast<long long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    return buffer;
}

}  // namespace engine
