#include "kits/analytics/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace kits {

Analytics::Analytics(engine::World& world, std::optional<std::filesystem::path> dataDir)
    : m_world(world) {
    if (!dataDir) return;
    m_file = *dataDir / "analytics.jsonl";
    m_out.open(m_file, std::ios::app);
    if (!m_out) {
        engine::log().warning("analytics",
                              "cannot write " + m_file.string() + "; events are not kept");
        m_warned = true;
    }
}

void Analytics::logEvent(std::string_view name) {
    record(name, std::nullopt);
}

void Analytics::logEvent(std::string_view name, std::string_view parameter, int value) {
    record(name, std::make_pair(parameter, value));
}

void Analytics::record(std::string_view name,
                       std::optional<std::pair<std::string_view, int>> parameter) {
    std::string text(name);
    nlohmann::json line{{"time", engine::formatLocalTime(m_world.deviceClock().now())},
                        {"name", name}};
    if (parameter) {
        text += " " + std::string(parameter->first) + "=" + std::to_string(parameter->second);
        line["parameter"] = {{"name", parameter->first}, {"value", parameter->second}};
    }
    m_unread.push_back(text);
    engine::log().info("analytics", text);
    if (!m_out.is_open()) return;
    m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    m_out.flush();  // an event is kept even if the game is killed right after it
    if (!m_out && !m_warned) {
        m_warned = true;
        engine::log().warning("analytics", "could not write to " + m_file.string());
    }
}

std::vector<std::string> Analytics::takeEvents() {
    return std::exchange(m_unread, {});
}

void addAnalyticsCommands(engine::Automation& automation) {
    automation.addCommand(
        "events", 0, 0, "events",
        [](engine::CommandContext& context, const engine::Automation::Args&) {
            auto* analytics = context.world().system<Analytics>();
            return engine::CommandReply::of(analytics ? nlohmann::json(analytics->takeEvents())
                                                      : nlohmann::json::array());
        });
}

}  // namespace kits
