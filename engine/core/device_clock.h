#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Local date and time of the device, with millisecond resolution.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

/// The device's wall clock as the game sees it.
/// Live mode follows the operating system's local time; manual mode starts at a given time and
/// only moves when the loop advances it (headless runs advance it by unscaled frame time).
/// `add` shifts either mode, as when the player changes the phone's clock.
class DeviceClock {
  public:
    /// A live clock following the operating system's local time.
    DeviceClock() = default;
    /// A manual clock that starts at `start`.
    explicit DeviceClock(LocalTime start);

    LocalTime now() const;
    bool isManual() const { return m_manual; }

    /// Moves a manual clock on by real seconds; a live clock ignores it (the OS moves it).
    void advance(double seconds);
    /// Sets the current local time (both modes).
    void set(LocalTime time);
    /// Shifts the current local time by `seconds`, which may be negative (both modes).
    void add(double seconds);

  private:
    bool m_manual = false;
    LocalTime m_manualNow{};
    double m_manualFraction = 0.0;  // sub-millisecond remainder of manual advances
    std::chrono::milliseconds m_offset{0};
};

/// Parses "YYYY-MM-DDTHH:MM:SS" (optionally with a space for the T); empty when malformed.
std::optional<LocalTime> parseLocalTime(std::string_view text);
/// Whether the device's time zone ever shows `time` on its clock: false for a reading inside the
/// hour skipped when clocks go forward for daylight saving (each such reading of the hour
/// turned back exists, twice). Follows the zone the process runs in (TZ).
bool localTimeExists(LocalTime time);
/// Formats as "YYYY-MM-DDTHH:MM:SS".
std::string formatLocalTime(LocalTime time);
/// The operating system's local time now, for file names: "YYYYMMDD-HHMMSS".
std::string fileNameTimestamp();

}  // namespace engine
