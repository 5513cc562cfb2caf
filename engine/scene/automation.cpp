/*
 * Holds the command table and before-frame hooks of the automation layer, with helpers that turn
 * text into numbers and replies into single lines. Hooks run in the order they were added.
 */
#include "engine/scene/automation.h"

#include <charconv>
#include <cmath>

#include "engine/core/printable_text.h"

namespace engine {

std::string CommandReply::line() const {
    // A reply is one line of UTF-8, whatever bytes of the command its message quotes.
    if (!ok) return "error: " + printableText(error);
    if (!value) return "ok";
    // An indent of -1 keeps the JSON on one line, and the replace handler substitutes invalid
    // UTF-8 where the default would throw.
    return "ok " + value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

CommandReply CommandContext::onObject(std::string_view locator,
                                      const std::function<CommandReply(GameObject&)>& action) {
    GameObject* object = find(locator);
    if (!object) return CommandReply::failure("no object " + std::string(locator));
    return action(*object);
}

void Automation::addCommand(std::string name, size_t minArgs, size_t maxArgs, std::string usage,
                            Handler handler) {
    // Adding a name again replaces its earlier entry.
    m_commands[std::move(name)] = {minArgs, maxArgs, std::move(usage), std::move(handler)};
}

const Automation::Command* Automation::findCommand(std::string_view name) const {
    const auto found = m_commands.find(name);
    return found == m_commands.end() ? nullptr : &found->second;
}

void Automation::addBeforeFrame(std::function<void(World&)> hook) {
    m_beforeFrame.push_back(std::move(hook));
}

void Automation::runBeforeFrame(World& world) {
    for (const auto& hook : m_beforeFrame) hook(world);
}

std::optional<long long> parseInteger(std::string_view text) {
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" parses, while "12x", "+12", an empty text and a value
    // too large for long long give nullopt.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(std::string_view text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" as doubles, so finiteness needs its own check.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace engine
