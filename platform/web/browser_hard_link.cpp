#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Emscripten's file system has no hard links (its link() fails with EMLINK), and the save store
// makes a new save under a temporary name and links it into place, so that `save.db` appears
// complete or not at all and an existing one is never replaced. Here link() is a copy to a
// name that must be free: the same outcome for a file whose temporary name goes right after,
// and nothing on the page runs while the copy is made.
extern "C" int link(const char* existing, const char* name) {
    const int from = ::open(existing, O_RDONLY | O_CLOEXEC);
    if (from < 0) return -1;
    struct stat info {};
    if (::fstat(from, &info) != 0) {
        ::close(from);
        return -1;
    }
    const int to = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
    if (to < 0) {
        const int error = errno;
        ::close(from);
        errno = error;
        return -1;
    }
    char buffer[16384];
    bool copied = true;
    for (ssize_t got; copied && (got = ::read(from, buffer, sizeof buffer)) != 0;) {
        copied = got > 0 && ::write(to, buffer, static_cast<size_t>(got)) == got;
    }
    const int error = errno;
    ::close(from);
    copied = ::close(to) == 0 && copied;
    if (!copied) {
        ::unlink(name);
        errno = error;
        return -1;
    }
    return 0;
}
