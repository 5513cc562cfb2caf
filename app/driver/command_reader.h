#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace curbside {

/// Reads the driver's command lines from a stream, a line at a time, holding at most
/// kMaxLineBytes of one: a longer line is skipped to its end and reported as too long, so an
/// endless line cannot take all memory. A UTF-8 byte-order mark before the first line is
/// dropped, as editors add it.
class CommandReader {
  public:
    static constexpr size_t kMaxLineBytes = size_t{64} * 1024;

    struct Line {
        std::string text;      ///< without its line break; empty when too long
        bool tooLong = false;  ///< the line was longer than kMaxLineBytes
    };

    explicit CommandReader(std::istream& in) : m_in(in) {}

    /// The next line, or empty at the end of the input (or when reading failed).
    std::optional<Line> next();
    /// Whether the input ended in a read error rather than at its end.
    bool failed() const { return m_in.bad(); }

  private:
    std::istream& m_in;
    bool m_first = true;
};

}  // namespace curbside
