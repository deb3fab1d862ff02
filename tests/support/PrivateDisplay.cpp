/*
 * Runs Xvfb as a child process and switches DISPLAY between it and the display given at the start.
 * Use builds the one Server; Alive and UseShared reach it through gServer and return false until
 * Use has run.
 */
#include "tests/support/PrivateDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace qwtest
{

namespace
{

bool HaveTools()
{
    return std::system("command -v xdotool >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

class Server
{
public:
    explicit Server(const char* screen)
    {
        // Read before DISPLAY is overwritten, and before any early return, so UseShared works even
        // when no server starts.
        if (const char* shared = std::getenv("DISPLAY"))
            shared_ = shared;
        if (!HaveTools())
            return;
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0)
        {
            ::close(fds[0]);
            // The write end stays open across exec; Xvfb writes its display number to it.
            const std::string fd = std::to_string(fds[1]);
            // No reset when the last client leaves: the game's start opens and closes connections.
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Reads up to the newline, waiting at most ten seconds for each byte: "99" makes DISPLAY
        // ":99". The parent's write end is closed first, so a child that dies ends the read at
        // once.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && ::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            return;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        started_ = true;
    }

    ~Server()
    {
        if (pid_ > 0)
        {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool Started() const { return started_; }

    // With WNOHANG, waitpid gives 0 while the child runs; afterwards its pid, then -1, so the
    // answer stays false.
    bool Alive() const { return started_ && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

    bool UseShared() const
    {
        if (shared_.empty())
            return false;
        ::setenv("DISPLAY", shared_.c_str(), 1);
        return true;
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
    std::string shared_;
};

Server* gServer = nullptr;

}  // namespace

bool PrivateDisplay::Use(const char* screen)
{
    static Server server(screen);
    gServer = &server;
    return server.Started();
}

bool PrivateDisplay::Alive()
{
    return gServer && gServer->Alive();
}

bool PrivateDisplay::UseShared()
{
    return gServer && gServer->UseShared();
}

void Xdotool(const std::string& args)
{
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    (void)!std::system(cmd.c_str());
}

}  // namespace qwtest
