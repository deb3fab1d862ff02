#include "tests/support/PrivateDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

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
        if (!HaveTools())
            return;
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0)
        {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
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

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

}  // namespace

bool PrivateDisplay::Use(const char* screen)
{
    static Server server(screen);
    return server.Started();
}

void Xdotool(const std::string& args)
{
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    (void)!std::system(cmd.c_str());
}

}  // namespace qwtest
