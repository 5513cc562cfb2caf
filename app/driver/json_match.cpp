/*
 * Splits a check line into query, operator and expected JSON value, and decides whether a reply
 * meets it. compareJson sends equality to jsonEqual, containment to has, and orders numbers or
 * texts itself. jsonEqual and containsAll call each other to walk nested values, so their
 * recursion is as deep as the value; nestingDepth measures that from the raw text before parsing.
 * An empty result means that the comparison has no meaning, which callers must keep apart from
 * false.
 */
#include "app/driver/json_match.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace curbside {
namespace {

// An absolute difference, whatever the size of the numbers: 1000 equals 1000.0005 but not
// 1000.002.
constexpr double kTolerance = 0.001;
// A query and its operator take at most this many words (no command takes more than four
// arguments), so only the first splits are tried and a long line costs linear time.
constexpr size_t kMaxQueryWords = 8;
// An operator added here also needs a branch in compareJson, which otherwise gives an empty result
// for it.
constexpr std::array<std::string_view, 8> kOperators{
    "==", "!=", "<=", ">=", "<", ">", "has", "lacks"};

bool isOperator(std::string_view token) {
    for (std::string_view op : kOperators) {
        if (token == op) return true;
    }
    return false;
}

// The casts matter because isspace is undefined for negative values, which bytes of UTF-8 text can
// be. The result is a view into the caller's text.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Starts of the whitespace-separated tokens of `text`.
std::vector<size_t> tokenStarts(std::string_view text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool space = std::isspace(static_cast<unsigned char>(text[i])) != 0;
        // The test for i == 0 comes first so that no byte before the text is read. For "scale  Car
        // == 1" the starts are 0, 7, 11 and 14.
        const bool afterSpace = i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1]));
        if (!space && afterSpace) starts.push_back(i);
    }
    return starts;
}

// Extra keys in the holder are ignored, but each wanted value must be equal as a whole, nested
// objects included. An empty wanted object matches any object.
bool containsAll(const Json& holder, const Json& wanted) {
    if (!holder.is_object() || !wanted.is_object()) return false;
    for (const auto& [key, value] : wanted.items()) {
        auto found = holder.find(key);
        if (found == holder.end() || !jsonEqual(*found, value)) return false;
    }
    return true;
}

bool containsText(const Json& holder, const Json& wanted) {
    return holder.is_string() && wanted.is_string() &&
           holder.get<std::string>().find(wanted.get<std::string>()) != std::string::npos;
}

std::optional<bool> has(const Json& reply, const Json& expected) {
    if (reply.is_array()) {
        // One matching element is enough, by equality, by keys or by text. An empty list gives
        // false, so "lacks" holds for it.
        for (const Json& element : reply) {
            if (jsonEqual(element, expected) || containsAll(element, expected) ||
                containsText(element, expected)) {
                return true;
            }
        }
        return false;
    }
    if (reply.is_string() && expected.is_string()) return containsText(reply, expected);
    if (reply.is_object() && expected.is_object()) return containsAll(reply, expected);
    return std::nullopt;
}

}  // namespace

double tidy(double value) {
    if (!std::isfinite(value)) return value;
    // 0.200000003 scales to 20000.0003, rounds to 20000 and comes back as 0.2.
    const double rounded = std::round(value * 1e5) / 1e5;
    return rounded == 0.0 ? 0.0 : rounded;  // never "-0.0" for a value that rounds to nothing
}

Json vec3Json(glm::vec3 v) {
    return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)});
}

bool jsonEqual(const Json& a, const Json& b) {
    // Numbers are compared before the types, since JSON stores 1 and 1.0 as different types and
    // they should still be equal.
    if (a.is_number() && b.is_number()) {
        return std::abs(a.get<double>() - b.get<double>()) <= kTolerance;
    }
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!jsonEqual(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.is_object()) {
        // Keys are unique, so equal sizes and containment one way mean the same set of keys.
        return a.size() == b.size() && containsAll(a, b);
    }
    return a == b;
}

// For "distance A B < 5" the tails "A B < 5", "B < 5" and "< 5" are not JSON, but "5" is. The word
// before it is an operator, which leaves "distance A B" as the query.
std::optional<Expectation> parseExpectation(std::string_view text) {
    text = trim(text);
    const auto starts = tokenStarts(text);
    // The first token belongs to the query, so the value starts at the second at the earliest;
    // the earliest start that parses is the longest JSON text.
    for (size_t t = 1; t < starts.size() && t <= kMaxQueryWords; ++t) {
        // The false argument turns off exceptions, so text that is not JSON comes back as a
        // discarded value.
        Json value = Json::parse(text.substr(starts[t]), nullptr, false);
        if (value.is_discarded()) continue;
        std::string_view front = trim(text.substr(0, starts[t]));
        std::string op = "==";
        // A single word in front has to be the query, so an operator is looked for only from two
        // words on; without one, "==" stands.
        if (t >= 2) {
            const std::string_view last =
                trim(text.substr(starts[t - 1], starts[t] - starts[t - 1]));
            if (isOperator(last)) {
                op = std::string(last);
                front = trim(text.substr(0, starts[t - 1]));
            }
        }
        // A line such as "== 5" has an operator where its query should be.
        if (front.empty() || isOperator(front)) return std::nullopt;
        return Expectation{std::string(front), op, std::move(value)};
    }
    return std::nullopt;
}

size_t nestingDepth(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // whatever is escaped cannot end the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth check above keeps a stray closing bracket from wrapping the unsigned
            // count.
            --depth;
        }
    }
    return deepest;
}

std::string dumpJson(const Json& value) {
    // An indent of -1 keeps the output on one line, and the replace handler avoids the exception
    // that dump throws by default on invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<bool> compareJson(const Json& reply, std::string_view op, const Json& expected) {
    if (op == "==") return jsonEqual(reply, expected);
    if (op == "!=") return !jsonEqual(reply, expected);
    if (op == "has") return has(reply, expected);
    if (op == "lacks") {
        // Only a definite answer is negated; otherwise "lacks" would hold for values that cannot
        // contain anything.
        const auto holds = has(reply, expected);
        if (!holds) return std::nullopt;
        return !*holds;
    }
    int order = 0;
    if (reply.is_number() && expected.is_number()) {
        const double a = reply.get<double>();
        const double b = expected.get<double>();
        // Ordering is exact: a threshold such as "below 0.001" must hold for 0 and fail for
        // 0.001 itself. Only equality forgives the last digits of a float.
        order = a < b ? -1 : (a > b ? 1 : 0);
    } else if (reply.is_string() && expected.is_string()) {
        // Texts are ordered byte by byte, so "10" comes before "9".
        const int c = reply.get<std::string>().compare(expected.get<std::string>());
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else {
        return std::nullopt;
    }
    if (op == "<") return order < 0;
    if (op == "<=") return order <= 0;
    if (op == ">") return order > 0;
    if (op == ">=") return order >= 0;
    return std::nullopt;
}

}  // namespace curbside
