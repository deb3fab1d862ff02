#pragma once
// One running game per user: a lock file held for the run, and a local socket on which the
// running game accepts one fixed request, to come forward, from processes of the same user.

#include <memory>
#include <string>

namespace platform
{

class InstanceLock
{
public:
    virtual ~InstanceLock() = default;
    // True when this process now holds the lock; false when another instance holds it.
    virtual bool TryAcquire() = 0;
    // As the second instance: asks the running one to raise its window.
    virtual void RequestRaise() = 0;
    // As the running instance: true once for each raise request that arrived.
    virtual bool PollRaiseRequest() = 0;
};

// name keys the lock; it lives in $XDG_RUNTIME_DIR (else the system's temporary folder).
std::unique_ptr<InstanceLock> CreateInstanceLock(const std::string& name);

}  // namespace platform
