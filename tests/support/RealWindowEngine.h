#pragma once
// The engine on a real window of the game resolution, for the tests that read the drawn frame
// back: the manual clock, the null sound library and null input devices the test sets.

#include "engine/app/Engine.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/window/WindowHost.h"

#include <memory>
#include <string>

namespace qwtest
{

class RealWindowEngine
{
public:
    // The window; false without a display or when it cannot be made (the test then skips).
    bool Open(const char* caption);
    // Starts the engine on the window; false when it cannot, with its output in StartOutput.
    bool StartEngine();
    // One frame of the engine after the clock moves on by seconds, drawn to the window's back
    // buffer (a scene without a camera binds nothing itself); false when the frame fails. With
    // SystemInput the window's waiting messages are drained first, as the game's loop does.
    bool Frame(double seconds);
    // Shows the window and waits until it has the keyboard focus; false after ten seconds.
    bool ShowFocused();
    // The window's top-left corner on the screen.
    void WindowPosition(int& x, int& y) const;
    // No GL error may be left; the game unpaused, the engine and the window gone.
    void Stop();

    Engine* engine = nullptr;
    // Set before StartEngine: the engine reads the window's own keyboard and mouse (real X
    // events) instead of null devices; Input then stays null.
    bool SystemInput = false;
    platform::NullInputDevices* Input = nullptr; // the devices the engine reads
    std::string StartOutput;

private:
    std::unique_ptr<platform::WindowHost> Host;
};

} // namespace qwtest
