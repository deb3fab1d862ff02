#pragma once
// The start-up splash: a borderless, top-most window without a taskbar entry that shows an
// image over black at a constant opacity. It is driven from the splash thread, so the X11
// back end keeps a display connection of its own.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/window/WindowHost.h"

namespace platform
{

class SplashWindow
{
public:
    virtual ~SplashWindow() = default;
    virtual Rect MonitorRect() = 0;
    virtual Rect WorkArea() = 0;
    virtual bool Create(const std::string& className, const std::string& caption, int x, int y, int width,
                        int height) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Shows image (null: nothing) at x, y with the window sized to it, at opacity fade (0..255).
    virtual void Draw(const Image* image, int x, int y, uint8_t fade) = 0;
    // One pass of the splash's message pump; false when it asked to quit.
    virtual bool PumpMessage() = 0;
};

// Makes Xlib safe for a second thread; called before any other display connection opens.
void PrepareSplashThreading();

// The X11 splash when a display can be opened, else null.
std::unique_ptr<SplashWindow> CreateX11SplashWindow();

// Records what the splash did; used where there is no display and by tests.
class NullSplashWindow : public SplashWindow
{
public:
    Rect MonitorRect() override { return Monitor; }
    Rect WorkArea() override { return Monitor; }
    bool Create(const std::string& className, const std::string& caption, int x, int y, int width,
                int height) override;
    void Show() override { Visible = true; }
    void Hide() override { Visible = false; }
    void Draw(const Image* image, int x, int y, uint8_t fade) override;
    bool PumpMessage() override { return !QuitRequested; }

    Rect Monitor{0, 0, 1920, 1080};
    bool Created = false;
    bool Visible = false;
    bool QuitRequested = false;
    std::string ClassName;
    std::string Caption;
    Rect CreatedAt;                       // where Create put the window
    int X = 0, Y = 0, Width = 0, Height = 0;  // where the last draw put it
    int Draws = 0;
    uint8_t LastFade = 0;
};

}  // namespace platform
