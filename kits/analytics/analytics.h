#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/automation.h"
#include "engine/scene/world.h"

namespace kits {

/// The analytics event logger: events by name, optionally with one named integer parameter.
/// Each event is appended to `analytics.jsonl` in the data folder as one JSON object a line
/// ({"time": local ISO time, "name": …, "parameter": {"name": …, "value": …}}); nothing leaves
/// the machine. Tools read the events since they last asked as texts: "Level_Mode_Start_Level_1"
/// or "Car_Selection CarNumber=3".
class Analytics : public engine::WorldSystem {
  public:
    /// Appends to `dataDir`/analytics.jsonl, creating it readable by its owner only; with no
    /// folder (or a file there that is a symbolic link) the events are only kept in memory.
    Analytics(engine::World& world, std::optional<std::filesystem::path> dataDir);
    ~Analytics() override;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void logEvent(std::string_view name);
    void logEvent(std::string_view name, std::string_view parameter, int value);

    /// The events logged since the last call, as texts.
    std::vector<std::string> takeEvents();
    const std::filesystem::path& file() const { return m_file; }

  private:
    void record(std::string_view name, std::optional<std::pair<std::string_view, int>> parameter);

    engine::World& m_world;
    std::filesystem::path m_file;
    int m_fd = -1;
    bool m_warned = false;
    std::vector<std::string> m_unread;
};

/// The automation driver's `events`: the events logged since it last asked, as texts (an empty
/// list in a world without analytics).
void addAnalyticsCommands(engine::Automation& automation);

}  // namespace kits
