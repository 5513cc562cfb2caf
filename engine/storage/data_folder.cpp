#include "engine/storage/data_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kCategory = "storage";

// Sets a folder this run has just made to exactly owner-only, whatever the umask took from
// mkdir's mode; opened without following a link, in case the name was swapped meanwhile.
void makeOwnerOnly(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    ::fchmod(fd, S_IRWXU);
    ::close(fd);
}

bool createMissingFolders(const std::filesystem::path& dir) {
    std::error_code error;
    if (dir.empty() || std::filesystem::is_directory(dir, error)) return true;
    if (dir.has_parent_path() && dir.parent_path() != dir &&
        !createMissingFolders(dir.parent_path())) {
        return false;
    }
    if (::mkdir(dir.c_str(), S_IRWXU) == 0) {
        makeOwnerOnly(dir);
        return true;
    }
    // Made by someone else in the meantime: theirs, and left as it is.
    return errno == EEXIST && std::filesystem::is_directory(dir, error);
}

// A folder the player chose may be shared on purpose (a sticky /tmp, a home folder, or more
// when running as root): it is not the game's to change, and its files are owner-only anyway.
void warnIfOpenToOthers(const std::filesystem::path& dir, mode_t mode) {
    if ((mode & 077) == 0) return;
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode & 07777));
    log().warning(kCategory, "data folder " + dir.string() + " is open to other users (mode " +
                                 octal +
                                 "); the game leaves it as it is and keeps its own files "
                                 "owner-only");
}

std::filesystem::path makeTemporaryDataDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/curbside-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "curbside";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "curbside";
    }
    return {};
}

std::filesystem::path chooseDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::error_code error;
    std::string problem;
    if (xdg && *xdg == '/') return defaultDataDir();
    if (home && *home) {
        // Creating a missing home folder would make one for a user who has none (or the wrong
        // one, for a mistyped HOME); the run goes to a temporary folder instead.
        if (std::filesystem::is_directory(home, error)) return defaultDataDir();
        problem = std::string("the home folder ") + home + " does not exist";
    } else {
        problem = "neither XDG_DATA_HOME nor HOME is set";
    }
    auto temporary = makeTemporaryDataDir();
    if (temporary.empty()) {
        log().warning(kCategory, problem +
                                     " and no temporary folder can be made; progress is "
                                     "kept in memory only");
    } else {
        log().warning(kCategory, problem + "; this run keeps its data in " + temporary.string() +
                                     ", which the next run will not use");
    }
    return temporary;
}

bool ensurePrivateDirectory(const std::filesystem::path& dir) {
    if (dir.empty()) return false;
    struct stat info {};
    if (::lstat(dir.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode) && ::stat(dir.c_str(), &info) != 0) return false;
        if (!S_ISDIR(info.st_mode)) return false;
        warnIfOpenToOthers(dir, info.st_mode);
        return true;
    }
    return errno == ENOENT && createMissingFolders(dir);
}

}  // namespace engine
