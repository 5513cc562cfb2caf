#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    std::uint64_t sequence = 0;  ///< 1 for the first line ever written
    LogLevel level = LogLevel::Info;
    std::string category;
    std::string message;
};

/// The diagnostic log: developer output on standard error, plus the most recent lines kept in
/// memory so that the automation driver can report them. Safe to call from any thread.
class Log {
  public:
    static constexpr size_t kKeptLines = 2000;

    void info(std::string_view category, std::string_view message);
    void warning(std::string_view category, std::string_view message);
    void error(std::string_view category, std::string_view message);
    void write(LogLevel level, std::string_view category, std::string_view message);

    /// Lines with a sequence number above `after`, oldest first (only those still kept).
    std::vector<LogLine> linesAfter(std::uint64_t after) const;
    /// Sequence number of the newest line, 0 before the first.
    std::uint64_t lastSequence() const;

    /// Whether lines are echoed to standard error (on by default).
    void setEcho(bool echo);

  private:
    mutable std::mutex m_mutex;
    std::deque<LogLine> m_lines;
    std::uint64_t m_sequence = 0;
    bool m_echo = true;
};

/// The process's one log.
Log& log();

}  // namespace engine
