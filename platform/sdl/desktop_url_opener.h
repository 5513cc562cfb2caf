#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/app/application.h"
#include "platform/sdl/scheme_handlers.h"

namespace platform {

/// Hands a link to the program this desktop chose for its scheme (a store app for "market:",
/// the mail program for "mailto:"), started directly with the link as one argument: no shell
/// and no helper script ever sees it. Where no program handles the scheme, a log line says so
/// and nothing else happens.
class DesktopUrlOpener : public engine::UrlOpener {
  public:
    /// Starts a program with these arguments; returns its process id, or 0 when it could not
    /// start (or was not really started).
    using Launcher = std::function<pid_t(const std::vector<std::string>& arguments)>;

    /// The desktop's own folders and a real start of the program.
    DesktopUrlOpener();
    DesktopUrlOpener(DesktopFolders folders, Launcher launcher);
    ~DesktopUrlOpener() override;

    void open(const std::string& url) override;

  private:
    /// Collects the programs started before that have ended since, without waiting.
    void reapFinished();

    DesktopFolders m_folders;
    Launcher m_launcher;
    std::vector<pid_t> m_started;
};

/// Starts `arguments[0]` (looked up on PATH) directly, without a shell; its process id, or 0.
pid_t spawnProgram(const std::vector<std::string>& arguments);

}  // namespace platform
