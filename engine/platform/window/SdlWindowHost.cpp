// The window host over SDL2. SDL's video calls stay on the thread that created the host.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "engine/platform/input/ScanCodes.h"
#include "engine/platform/window/SplashWindow.h"
#include "engine/platform/window/WindowHost.h"

namespace platform
{

namespace
{

// Works on one SDL window and turns SDL's events into WindowMessage values. Closing has two
// stages: DestroyMainWindow hides the window and sets Destroyed, after which HasWindow is false
// and the window operations do nothing, and the destructor frees the SDL window. FullScreen and
// TopMost record what was last asked for here, not what the window manager granted.
class SdlWindowHost : public WindowHost
{
public:
    ~SdlWindowHost() override
    {
        // Tests Window and not HasWindow, which is already false once DestroyMainWindow has run.
        if (Window)
            SDL_DestroyWindow(Window);
        // SDL's video is left running: shutting it down unloads the X libraries it opened, which
        // only hides their own small leaks from the leak checker, and the process is ending.
    }

    bool CreateMainWindow(const std::string& className, const std::string& caption, int clientWidth,
                          int clientHeight) override
    {
        (void)className;  // given to SDL when the host was made
        // SDL uses these values when it creates an OpenGL window and its context, so they must be
        // set before SDL_CreateWindow; set later, they would not change this window's depth and
        // stencil bits.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        // Created hidden, so nothing appears until Show, Restore or a mode switch.
        Window = SDL_CreateWindow(caption.c_str(), 0, 0, clientWidth, clientHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!Window)
        {
            std::fprintf(stderr, "[window] cannot create the window: %s\n", SDL_GetError());
            return false;
        }
        Destroyed = false;
        return true;
    }

    bool HasWindow() const override { return Window && !Destroyed; }

    void DestroyMainWindow() override
    {
        if (!HasWindow())
            return;
        // The window itself goes with the host, after the graphics device that draws into it.
        SDL_HideWindow(Window);
        Destroyed = true;
        // Queued by hand because Translate makes no Destroy message out of any SDL event.
        Posted.push_back({MessageKind::Destroy, 0, 0, 0});
    }

    void Show() override
    {
        if (HasWindow())
            SDL_ShowWindow(Window);
    }
    void Hide() override
    {
        if (HasWindow())
            SDL_HideWindow(Window);
    }
    void Minimise() override
    {
        if (HasWindow())
            SDL_MinimizeWindow(Window);
    }
    void Restore() override
    {
        if (!HasWindow())
            return;
        // Both calls are needed: restoring undoes a minimise but does not show a hidden window.
        SDL_ShowWindow(Window);
        SDL_RestoreWindow(Window);
    }
    void BringToFront() override
    {
        if (!HasWindow())
            return;
        SDL_RaiseWindow(Window);
        SDL_SetWindowInputFocus(Window);
    }
    bool IsVisible() const override { return HasWindow() && (SDL_GetWindowFlags(Window) & SDL_WINDOW_SHOWN); }
    bool IsMinimised() const override
    {
        return HasWindow() && (SDL_GetWindowFlags(Window) & SDL_WINDOW_MINIMIZED);
    }

    void EnterBorderlessFullScreen() override
    {
        if (!HasWindow())
            return;
        // This is an ordinary window without a border, stretched over the first display and kept
        // on top, not SDL's own full-screen mode, so the display mode stays as it is.
        Rect desk = DesktopRect();
        SDL_SetWindowBordered(Window, SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(Window, SDL_TRUE);
        SDL_SetWindowPosition(Window, desk.Left, desk.Top);
        SDL_SetWindowSize(Window, desk.Width(), desk.Height());
        SDL_ShowWindow(Window);
        FullScreen = true;
        TopMost = true;
    }

    void EnterWindowed(int clientWidth, int clientHeight) override
    {
        if (!HasWindow())
            return;
        SDL_SetWindowAlwaysOnTop(Window, SDL_FALSE);
        SDL_SetWindowBordered(Window, SDL_TRUE);
        // SDL sizes the client area without the border, so the requested width and height are what
        // GetClientSize is meant to report.
        SDL_SetWindowSize(Window, clientWidth, clientHeight);
        SDL_SetWindowPosition(Window, 0, 0);
        SDL_ShowWindow(Window);
        FullScreen = false;
        TopMost = false;
    }

    bool IsBorderlessFullScreen() const override { return FullScreen; }
    bool IsTopMost() const override { return TopMost; }

    void GetClientSize(int& width, int& height) const override
    {
        // Without a window, or while it is minimised, the caller gets 0 by 0 and must check before
        // dividing by the height.
        width = height = 0;
        if (HasWindow() && !IsMinimised())
            SDL_GetWindowSize(Window, &width, &height);
    }

    void GetWindowPosition(int& x, int& y) const override
    {
        x = y = 0;
        if (HasWindow())
            SDL_GetWindowPosition(Window, &x, &y);
    }

    Rect DesktopRect() const override
    {
        // These values remain if SDL cannot tell the bounds, so a failed query gives a 1280 by 720
        // desktop at the origin.
        SDL_Rect r{0, 0, 1280, 720};
        SDL_GetDisplayBounds(0, &r);
        // SDL gives a position and a size, Rect takes edges: a display at x 1920 that is 1280 wide
        // has its right edge at 3200.
        return {r.x, r.y, r.x + r.w, r.y + r.h};
    }

    Rect WorkArea() const override
    {
        SDL_Rect r{0, 0, 1280, 720};
        // The usable bounds leave out panels and docks; if they are unknown, the whole display is
        // used.
        if (SDL_GetDisplayUsableBounds(0, &r) != 0)
            return DesktopRect();
        return {r.x, r.y, r.x + r.w, r.y + r.h};
    }

    // Asks for Window alone, so the title can still be read after DestroyMainWindow.
    std::string Caption() const override { return Window ? SDL_GetWindowTitle(Window) : ""; }

    bool PeekMessage(WindowMessage& message) override
    {
        // The host's own Destroy and Quit messages go ahead of SDL's waiting events, so a Quit can
        // overtake input that happened before it.
        if (!Posted.empty())
        {
            message = Posted.front();
            Posted.pop_front();
            return true;
        }
        SDL_Event e;
        // An event that Translate rejects is dropped and the next one tried, so false means that
        // SDL's queue is empty and not that an event was ignored.
        while (SDL_PollEvent(&e))
        {
            if (Translate(e, message))
                return true;
        }
        return false;
    }

    // Queues a Quit on each call with that call's exit code, where NullWindowHost keeps only the
    // first.
    void PostQuit(int exitCode) override { Posted.push_back({MessageKind::Quit, exitCode, 0, 0}); }

    void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind) override
    {
        // Printed before the dialog because the dialog blocks until it is dismissed and may fail
        // to open; the text then still reaches standard error.
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        Uint32 flags = kind == MessageBoxKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr);
    }

    void ShowCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
    void SetCursorPosition(int x, int y) override
    {
        if (HasWindow())
            SDL_WarpMouseInWindow(Window, x, y);
    }
    // SDL reports the position it last learned from events, relative to the window, so it moves on
    // only as PeekMessage pumps them.
    void GetCursorPosition(int& x, int& y) const override { SDL_GetMouseState(&x, &y); }
    void ConfineCursor(bool confine) override
    {
        if (HasWindow())
            SDL_SetWindowGrab(Window, confine ? SDL_TRUE : SDL_FALSE);
    }

    // The SDL_Window pointer, not an X11 handle. It stays valid after DestroyMainWindow, until the
    // host itself is destroyed.
    void* NativeHandle() const override { return Window; }

private:
    // Fills m and returns true for events the game handles; on false m is untouched. The second
    // field of a message carries a flag, key, button or wheel step, and the last two a position or
    // size.
    bool Translate(const SDL_Event& e, WindowMessage& m)
    {
        switch (e.type)
        {
        case SDL_QUIT:
            // SDL by default follows the close of its last window with a quit event, so one click
            // may yield two Close messages.
            m = {MessageKind::Close, 0, 0, 0};
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event)
            {
            case SDL_WINDOWEVENT_CLOSE: m = {MessageKind::Close, 0, 0, 0}; return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED: m = {MessageKind::Activate, 1, 0, 0}; return true;
            case SDL_WINDOWEVENT_FOCUS_LOST: m = {MessageKind::Activate, 0, 0, 0}; return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Sent both for the user's resizing and for size changes made through SDL calls,
                // so the mode switches can lead to it too.
                m = {MessageKind::Resize, 0, e.window.data1, e.window.data2};
                return true;
            default: return false;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The system's auto-repeat is filtered out, so holding a key gives one KeyDown and, on
            // release, one KeyUp.
            if (e.key.repeat)
                return false;
            m = {e.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp,
                 SdlScancodeToDik(e.key.keysym.scancode), 0, 0};
            return true;
        case SDL_MOUSEMOTION: m = {MessageKind::MouseMove, 0, e.motion.x, e.motion.y}; return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            // Left is 0 and right is 1; the middle button and any side buttons all become 2.
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            m = {e.type == SDL_MOUSEBUTTONDOWN ? MessageKind::MouseDown : MessageKind::MouseUp, button, e.button.x,
                 e.button.y};
            return true;
        }
        case SDL_MOUSEWHEEL: m = {MessageKind::MouseWheel, e.wheel.y, 0, 0}; return true;
        default: return false;
        }
    }

    SDL_Window* Window = nullptr;
    bool Destroyed = false;
    bool FullScreen = false;
    bool TopMost = false;
    std::deque<WindowMessage> Posted;
};

}  // namespace

// Returns null when video cannot start, so the caller must check before using the host. The
// environment variable, the threading setup and the driver hint all have to precede
// SDL_InitSubSystem, which acts on them.
std::unique_ptr<WindowHost> CreateSdlWindowHost(const char* windowClass)
{
    // SDL takes the X11 window class from this variable when video starts.
    setenv("SDL_VIDEO_X11_WMCLASS", windowClass, 1);
    // The splash thread talks to the X server on its own connection, so Xlib must be
    // thread-aware before SDL opens its own.
    PrepareSplashThreading();
    // The splash and the pointer reading talk to the X server too; without one, SDL would fall
    // back to drawing off screen and the game would run where nobody sees it.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "[window] cannot start the video: %s\n", SDL_GetError());
        return nullptr;
    }
    // No window exists yet; HasWindow is false until CreateMainWindow succeeds.
    return std::make_unique<SdlWindowHost>();
}


}  // namespace platform
