#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace curbside {

using Json = nlohmann::json;

/// A check written as `QUERY... [OP] VALUE`, as `expect` and `until` take it.
struct Expectation {
    std::string query;  ///< the query command line
    std::string op;     ///< "==", "!=", "<", "<=", ">", ">=", "has" or "lacks"
    Json value;
};

/// Splits `QUERY... [OP] VALUE`: VALUE is the longest JSON text at the end of the line that
/// leaves a query (at most eight words with its operator) in front of it. Empty when there is
/// no such split.
std::optional<Expectation> parseExpectation(std::string_view text);

/// How deep brackets nest in `text`, strings skipped: a guard before parsing a value whose
/// printing and comparing recurse once a level.
size_t nestingDepth(std::string_view text);
/// A value as a reply or message prints it; text that is not UTF-8 prints as U+FFFD.
std::string dumpJson(const Json& value);

/// Whether `reply` `op` `expected` holds. Equality is structural, numbers within 0.001, object
/// key order ignored; `<`, `<=`, `>` and `>=` compare numbers exactly. `has`: a list holding the
/// value (an object value matches any element object that holds all its keys with equal values, a
/// text value any element text containing it), a string containing it, or an object holding all its
/// keys; `lacks` is its negation. Empty result: the comparison makes no sense for these values.
std::optional<bool> compareJson(const Json& reply, std::string_view op, const Json& expected);

/// Structural equality with the tolerance above.
bool jsonEqual(const Json& a, const Json& b);

/// A float as it should read in a reply: five decimals, so 0.2f prints as 0.2, not
/// 0.200000003, and a tiny negative as 0.0, not -0.0.
double tidy(double value);
/// A vector as a reply writes it, `[x,y,z]`, each coordinate tidied.
Json vec3Json(glm::vec3 v);

}  // namespace curbside
