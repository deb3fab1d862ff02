/*
 * Uses an exclusive lock on a per-user file to decide whether this process is the first, and gives
 * the first one a listening socket for requests from later ones. TryAcquire comes first: the
 * winner then polls for requests, and a refused process can send one. Both sides compute the file
 * and socket names separately, so they must pass the same name and see the same XDG_RUNTIME_DIR.
 * The lock lasts as long as the object that took it.
 */
#include "engine/platform/system/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace platform
{

namespace
{

constexpr char kRaiseRequest[] = "raise";

class PosixInstanceLock : public InstanceLock
{
public:
    explicit PosixInstanceLock(const std::string& name)
    {
        const char* dir = std::getenv("XDG_RUNTIME_DIR");
        std::string base = (dir && *dir) ? dir : "/tmp";
        // For the name "game" and user 1000 without XDG_RUNTIME_DIR this gives
        // "/tmp/game-1000.lock"; the user id keeps users apart in the shared folder.
        LockPath = base + "/" + name + "-" + std::to_string(::getuid()) + ".lock";
        // Abstract socket names are per network namespace, so the lock path keys them.
        SocketName = name + "-" + std::to_string(std::hash<std::string>{}(LockPath));
    }

    ~PosixInstanceLock() override
    {
        if (Listener >= 0)
            ::close(Listener);
        // Closing the descriptor releases the lock, and the kernel does the same if the process
        // dies. The file stays on disk but blocks nobody, since the lock and not the file's
        // existence is what counts.
        if (LockFd >= 0)
            ::close(LockFd);
    }

    bool TryAcquire() override
    {
        // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding
        // the lock after the game has ended.
        LockFd = ::open(LockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (LockFd < 0)
            return true;  // cannot tell: let the game run rather than refuse it
        if (::flock(LockFd, LOCK_EX | LOCK_NB) != 0)
        {
            ::close(LockFd);
            LockFd = -1;
            return false;
        }
        // A failure to listen does not undo the lock; the game then runs with Listener at -1 and
        // PollRaiseRequest returns false.
        Listen();
        return true;
    }

    void RequestRaise() override
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        sockaddr_un addr;
        socklen_t len = Address(addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0)
            (void)!::write(fd, kRaiseRequest, sizeof kRaiseRequest - 1);
        ::close(fd);
    }

    bool PollRaiseRequest() override
    {
        if (Listener < 0)
            return false;
        bool raise = false;
        // Takes every waiting connection until accept4 fails, so several requests that arrived
        // between two polls give a single true.
        for (;;)
        {
            int fd = ::accept4(Listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                break;
            if (FromSameUser(fd) && ReadRequest(fd))
                raise = true;
            ::close(fd);
        }
        return raise;
    }

private:
    socklen_t Address(sockaddr_un& addr) const
    {
        std::memset(&addr, 0, sizeof addr);
        addr.sun_family = AF_UNIX;
        // Two bytes are kept back, one of them for the leading NUL, so a long name is cut to fit.
        size_t n = std::min(SocketName.size(), sizeof addr.sun_path - 2);
        std::memcpy(addr.sun_path + 1, SocketName.data(), n);  // leading NUL: abstract name
        // An abstract name is as long as the given length says, with no terminator. Passing the
        // size of the whole structure would make the trailing zeros part of the name, so bind and
        // connect both use this length.
        return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    }

    void Listen()
    {
        Listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (Listener < 0)
            return;
        sockaddr_un addr;
        socklen_t len = Address(addr);
        if (::bind(Listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(Listener, 4) != 0)
        {
            ::close(Listener);
            Listener = -1;
        }
    }

    static bool FromSameUser(int fd)
    {
        ucred cred;
        socklen_t len = sizeof cred;
        // Abstract sockets have no file permissions, so the kernel's record of the peer's user id
        // is what decides.
        return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
    }

    // The request may arrive a moment after the connection; wait for it briefly.
    static bool ReadRequest(int fd)
    {
        char buf[16] = {};
        size_t got = 0;
        // The socket is non-blocking, so a failed read sleeps one millisecond and tries again, up
        // to 50 tries in all. A silent client thus holds up the polling thread for roughly 50 ms.
        for (int tries = 0; tries < 50 && got < sizeof kRaiseRequest - 1; ++tries)
        {
            ssize_t n = ::read(fd, buf + got, sizeof buf - 1 - got);
            if (n > 0)
                got += static_cast<size_t>(n);
            else if (n == 0)
                break;
            else
                ::usleep(1000);
        }
        return got == sizeof kRaiseRequest - 1 && std::memcmp(buf, kRaiseRequest, got) == 0;
    }

    std::string LockPath;
    std::string SocketName;
    int LockFd = -1;
    int Listener = -1;
};

}  // namespace

std::unique_ptr<InstanceLock> CreateInstanceLock(const std::string& name)
{
    return std::make_unique<PosixInstanceLock>(name);
}

}  // namespace platform
