/*
 * Forks a child that runs the body with the write end of a pipe as its channel. The parent
 * collects the channel until end of file or the deadline, then reaps the child and decodes its
 * wait status. The channel descriptor is file-wide but set only in the child, so ChildWrite does
 * nothing in the parent.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace qwtest
{

namespace
{
int gChannel = -1;
}

void ChildWrite(const char* text)
{
    if (gChannel >= 0)
        (void)!::write(gChannel, text, std::strlen(text));
}

ChildResult RunInChild(const std::function<void()>& body, double timeoutSeconds)
{
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close(fds[0]);
        gChannel = fds[1];
        body();
        ::_exit(0);
    }
    ::close(fds[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char buf[512];
    for (;;)
    {
        pollfd p{fds[0], POLLIN, 0};
        // Worked out anew on each pass, so steady output cannot stretch the deadline; less than a
        // millisecond left truncates to 0.
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                           .count());
        if (left <= 0)
        {
            result.TimedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        if (::poll(&p, 1, left) <= 0)
            continue;
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        // 0 is end of file, which needs the parent's own copy of the write end closed first.
        if (n <= 0)
            break;
        result.Channel.append(buf, size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    // The channel closes when the child ends; give it the rest of the time to be reaped.
    while (::waitpid(pid, &status, 0) < 0)
    {
    }
    result.Exited = WIFEXITED(status);
    result.ExitCode = result.Exited ? WEXITSTATUS(status) : -1;
    result.Signalled = WIFSIGNALED(status);
    result.Signal = result.Signalled ? WTERMSIG(status) : 0;
    return result;
}

}  // namespace qwtest
