/*
 * Opens a link by finding the desktop's handler for its scheme, building that handler's command
 * and starting it as a child process. open() logs and gives up at the first step that fails;
 * otherwise it keeps the child's process id, so that reapFinished() can collect it later without
 * blocking. Folders and launcher can be passed in, which lets a caller replace both.
 */
#include "platform/sdl/desktop_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/log.h"
#include "platform/sdl/url_opener.h"

// POSIX leaves this declaration to the program; spawnProgram() passes it on so the child gets the
// game's environment.
extern char** environ;

namespace platform {

DesktopUrlOpener::DesktopUrlOpener()
    : DesktopUrlOpener(DesktopFolders::fromEnvironment(), spawnProgram) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    reapFinished();
}

DesktopUrlOpener::DesktopUrlOpener(DesktopFolders folders, Launcher launcher)
    : m_folders(std::move(folders)), m_launcher(std::move(launcher)) {}

void DesktopUrlOpener::open(const std::string& url) {
    reapFinished();
    const auto colon = url.find(':');
    // Without a colon, find() gives npos and the whole text is taken as the scheme.
    const std::string scheme = url.substr(0, colon);
    const auto handler = findSchemeHandler(scheme, m_folders);
    if (!handler) {
        engine::log().info(
            "app", "no program on this desktop opens " + scheme + ": links; not opening " + url);
        return;
    }
    const auto command = handlerCommand(*handler, url);
    if (!command) {
        engine::log().warning("app", "cannot read how to start " + handler->string());
        return;
    }
    if (reachesShell(*command, url)) {
        engine::log().warning("app", handler->string() + " would open " + scheme +
                                         ": links through a shell; not opening " + url);
        return;
    }
    const pid_t started = m_launcher(*command);
    // An id of 0 or less must not be stored: waitpid() reads it as a group of children or any
    // child, and could collect processes started elsewhere.
    if (started <= 0) {
        engine::log().warning("app", "could not start " + command->front() + " for " + url);
        return;
    }
    m_started.push_back(started);
}

// A program that ended is collected at the next link or when the game closes; until then it is
// only a finished entry in the process table, and the game starts no thread to wait for it.
void DesktopUrlOpener::reapFinished() {
    std::erase_if(m_started, [](pid_t child) {
        int status = 0;
        // The result is 0 while the child still runs. Its id (just collected) and -1 (nothing to
        // collect) both drop the entry.
        return waitpid(child, &status, WNOHANG) != 0;
    });
}

pid_t spawnProgram(const std::vector<std::string>& arguments) {
    // Holds pointers into `arguments`, which must stay alive through the call and contain at least
    // the program's name.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
    return child;
}

std::unique_ptr<engine::UrlOpener> makeUrlOpener() {
    return std::make_unique<DesktopUrlOpener>();
}

}  // namespace platform
