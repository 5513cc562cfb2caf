#include "engine/storage/data_folder.h"

#include <cerrno>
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

bool createMissingFolders(const std::filesystem::path& dir) {
    std::error_code error;
    if (dir.empty() || std::filesystem::is_directory(dir, error)) return true;
    if (dir.has_parent_path() && dir.parent_path() != dir &&
        !createMissingFolders(dir.parent_path())) {
        return false;
    }
    return ::mkdir(dir.c_str(), S_IRWXU) == 0 ||
           (errno == EEXIST && std::filesystem::is_directory(dir, error));
}

// Only the folder itself, opened without following a link, and only when it is this user's:
// a folder the player pointed us at through a link, or someone else's, is left as it is.
void tightenToOwnerOnly(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0) {
        if (::fchmod(fd, S_IRWXU) == 0) {
            log().info(kCategory, "data folder " + dir.string() +
                                      " was open to other users; it is now owner-only");
        }
    }
    ::close(fd);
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
    const auto temporary = makeTemporaryDataDir();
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
        if (S_ISLNK(info.st_mode)) {
            return ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (!S_ISDIR(info.st_mode)) return false;
        tightenToOwnerOnly(dir);
        return true;
    }
    return errno == ENOENT && createMissingFolders(dir);
}

}  // namespace engine
