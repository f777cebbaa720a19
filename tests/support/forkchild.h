#ifndef TESTS_SUPPORT_FORKCHILD_H
#define TESTS_SUPPORT_FORKCHILD_H
//------------------------------------------------------------------------------
//  Runs a piece of a test in a forked child, for what the test process must
//  not do itself: write under a small file-size limit (a full disk), or be
//  killed in the middle of a write.
//
//  The child runs the body and hands its text back through a pipe, then
//  ends with _exit(0) (no destructors, no test framework). The parent gets
//  how the child ended and that text. gtest assertions inside the body are
//  lost: the body reports, the parent checks.
//
//  Header only: the test support library links no engine.
//------------------------------------------------------------------------------
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace forkchild
{
struct Outcome
{
    /// ended through exit (code in exitCode), else by the signal in signal
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    /// what the body returned; cut short when the child was killed
    std::string report;
};

/// the body's result reaches the parent; stdout and stderr of the child
/// stay those of the test unless a limit below redirects them
inline Outcome Run(const std::function<std::string()>& body)
{
    Outcome outcome;
    int fds[2];
    if (pipe(fds) != 0)
    {
        return outcome;
    }
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        const std::string report = body();
        size_t done = 0;
        while (done < report.size())
        {
            const ssize_t n = write(fds[1], report.data() + done, report.size() - done);
            if (n <= 0)
            {
                break;
            }
            done += size_t(n);
        }
        _exit(0);
    }
    close(fds[1]);
    char buf[4096];
    for (;;)
    {
        const ssize_t n = read(fds[0], buf, sizeof(buf));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            break;
        }
        outcome.report.append(buf, size_t(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

namespace detail
{
/// the child's output must not count against its own limit when the test
/// runs with its output in a file
inline void QuietOutput()
{
    fflush(stdout);
    fflush(stderr);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0)
    {
        dup2(devNull, 1);
        dup2(devNull, 2);
        close(devNull);
    }
}

inline void SetSoftLimit(rlim_t bytes)
{
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

inline void KillSelf(int)
{
    kill(getpid(), SIGKILL);
}
}

/// in the child: its output goes nowhere (a child run many times)
inline void Quiet()
{
    detail::QuietOutput();
}

/// in the child: writes past the given size fail as on a full disk
/// (EFBIG, SIGXFSZ ignored)
inline void LimitFileSize(rlim_t bytes)
{
    detail::QuietOutput();
    signal(SIGXFSZ, SIG_IGN);
    detail::SetSoftLimit(bytes);
}

/// in the child: the first write past the given size kills the process
/// with SIGKILL, at exactly that point of the write
inline void KillAtFileSize(rlim_t bytes)
{
    detail::QuietOutput();
    struct sigaction action = {};
    action.sa_handler = detail::KillSelf;
    sigaction(SIGXFSZ, &action, nullptr);
    detail::SetSoftLimit(bytes);
}

/// in the child: lifts the limit again (up to the hard limit)
inline void Unlimited()
{
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    detail::SetSoftLimit(limit.rlim_max);
}
}

#endif
