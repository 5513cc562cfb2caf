/*
 * Numbers log lines, keeps the newest in memory and optionally prints them. The level helpers all
 * go through write, and one mutex guards the lines, the counter and the echo flag. A reader can
 * remember lastSequence and later pass it to linesAfter to get just what is new.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

}  // namespace

void Log::info(std::string_view category, std::string_view message) {
    write(LogLevel::Info, category, message);
}
void Log::warning(std::string_view category, std::string_view message) {
    write(LogLevel::Warning, category, message);
}
void Log::error(std::string_view category, std::string_view message) {
    write(LogLevel::Error, category, message);
}

void Log::write(LogLevel level, std::string_view category, std::string_view message) {
    // The lock is held through the print as well, so echoed lines come out in sequence order.
    std::lock_guard lock(m_mutex);
    m_lines.push_back({++m_sequence, level, std::string(category), std::string(message)});
    if (m_lines.size() > kKeptLines) m_lines.pop_front();
    if (m_echo) {
        // A string_view need not end in a null character, so the lengths are passed explicitly.
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level),
                     static_cast<int>(category.size()), category.data(),
                     static_cast<int>(message.size()), message.data());
    }
}

std::vector<LogLine> Log::linesAfter(std::uint64_t after) const {
    std::lock_guard lock(m_mutex);
    std::vector<LogLine> result;
    for (const LogLine& line : m_lines) {
        if (line.sequence > after) result.push_back(line);
    }
    return result;
}

std::uint64_t Log::lastSequence() const {
    std::lock_guard lock(m_mutex);
    return m_sequence;
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(m_mutex);
    m_echo = echo;
}

Log& log() {
    static Log instance;
    return instance;
}

}  // namespace engine
