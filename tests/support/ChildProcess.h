#pragma once
// Runs a function in a forked child, so process-wide state (guards, signals, the splash
// hand-over) starts fresh, and reports how the child ended and what it wrote to its channel.

#include <functional>
#include <string>

namespace qwtest
{

struct ChildResult
{
    bool Exited = false;
    int ExitCode = -1;
    bool Signalled = false;
    int Signal = 0;
    bool TimedOut = false;
    std::string Channel;  // what the child wrote with ChildWrite
};

// body runs in the child; returning from it exits the child with code 0.
ChildResult RunInChild(const std::function<void()>& body, double timeoutSeconds = 20.0);
// Appends text to the channel (async-signal-safe).
void ChildWrite(const char* text);

}  // namespace qwtest
