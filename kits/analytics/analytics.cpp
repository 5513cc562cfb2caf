/*
 * Keeps each event as a text in memory until it is taken, writes it to the engine's log and
 * appends it to a file as one JSON line. Both logEvent forms go through record, which does this
 * work. The constructor opens the file once and the descriptor is held until the destructor;
 * without one, record stops before the file step.
 */
#include "kits/analytics/analytics.h"

#include <cerrno>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace kits {
namespace {

// Owner-only from the moment it exists (the events say what the player did and when), and
// never through a link planted in the data folder. A log a former version left open to others
// is tightened.
int openPrivateLog(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) return -1;
    struct stat info {};
    // The check is made on the open descriptor, so it describes the very file that will be
    // written. A device or pipe of that name is turned down.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    // 077 covers the group and other bits: a file at 0644 gives 044 here and is set to 0600.
    if ((info.st_mode & 077) != 0 && info.st_uid == ::geteuid()) ::fchmod(fd, S_IRUSR | S_IWUSR);
    return fd;
}

bool writeAll(int fd, std::string_view text) {
    // write may take only part of the text, so the rest is offered again; an interrupted call is
    // simply repeated.
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

Analytics::Analytics(engine::World& world, std::optional<std::filesystem::path> dataDir)
    : m_world(world) {
    if (!dataDir) return;
    m_file = *dataDir / "analytics.jsonl";
    m_fd = openPrivateLog(m_file);
    if (m_fd < 0) {
        engine::log().warning("analytics",
                              "cannot write " + m_file.string() + "; events are not kept");
        m_warned = true;
    }
}

Analytics::~Analytics() {
    if (m_fd >= 0) ::close(m_fd);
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
    // Without a file the event still reaches memory and the log. For the file, the replace handler
    // substitutes invalid UTF-8 in a name, where the default handler would throw.
    if (m_fd < 0) return;
    // One write a line, straight to the file: an event is kept even if the game is killed
    // right after it.
    const std::string jsonLine =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // Later events still try the file after a failure, but m_warned keeps the warning to one.
    if (!writeAll(m_fd, jsonLine) && !m_warned) {
        m_warned = true;
        engine::log().warning("analytics", "could not write to " + m_file.string());
    }
}

// Hands the list over and leaves an empty one, so a second call straight after returns nothing.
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
