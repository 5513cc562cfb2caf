#pragma once

#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/save_store.h"

namespace testing_support {

/// How a child run by runChildUntilKilled ended.
struct ChildRun {
    bool returned = false;  ///< its work returned before the end
    int status = 0;         ///< as waitpid reports it
    bool killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

/// Runs `work` in a forked child and kills the child once the work has returned (or when the
/// work dies first), with whatever it opened still open: what a crash leaves on disk.
inline ChildRun runChildUntilKilled(const std::function<void()>& work) {
    ChildRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    const pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        ::close(pipeFds[0]);
        work();
        const char done = 'd';
        if (::write(pipeFds[1], &done, 1) != 1) ::_exit(3);
        for (;;) ::pause();
    }
    ::close(pipeFds[1]);
    char done = 0;
    run.returned = ::read(pipeFds[0], &done, 1) == 1;
    ::kill(child, SIGKILL);
    ::waitpid(child, &run.status, 0);
    ::close(pipeFds[0]);
    return run;
}

/// Makes `store` kill the process just before its `commit`th commit from now (1 is the next);
/// 0 never does.
inline void killAtCommit(engine::SaveStore& store, int commit) {
    engine::SaveStoreFaults faults;
    faults.beforeCommit = [commits = 0, commit]() mutable {
        if (++commits == commit) ::raise(SIGKILL);
    };
    store.simulateFaults(faults);
}

}  // namespace testing_support
