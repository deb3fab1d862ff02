#pragma once
// An X server of the test process's own (Xvfb on a free display number), for tests that send
// real keys and pointer motion with xdotool: no window of another test takes the focus or the
// pointer meanwhile. It lasts to the end of the process, since SDL stays connected to it.
//
// Use must come before the process opens its first window (ctest runs every test in a process
// of its own); it points DISPLAY at the new server.

#include <string>

namespace qwtest
{

class PrivateDisplay
{
public:
    // True once the server runs and DISPLAY names it; false when Xvfb or xdotool is missing or
    // the server does not start (the test then skips). The screen is Xvfb's "WxHxD"; the first
    // call of the process sets it.
    static bool Use(const char* screen = "1280x720x24");
    // Whether the server started by Use still runs.
    static bool Alive();
    // Points DISPLAY back at the display the process was given (false when there was none), for
    // a test that finds its own server unusable.
    static bool UseShared();
};

// Runs xdotool with the arguments; its requests have reached the server when it returns.
void Xdotool(const std::string& args);

}  // namespace qwtest
