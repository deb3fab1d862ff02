#pragma once
// The game's window, its message pump and message boxes. One interface, two back ends:
// SdlWindowHost (a real window through SDL2) and NullWindowHost (no display; deterministic,
// used by the tests and wherever no display can be opened). Chosen once at start-up.

#include <cstdint>
#include <memory>
#include <string>

namespace platform
{

struct Rect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

enum class MessageKind
{
    None,
    Quit,          // the quit message; Code holds its exit code
    Close,         // the user asked to close the main window
    Destroy,       // the main window was destroyed
    Activate,      // Code is 1 when the window became active, 0 when it lost activation
    RaiseRequest,  // a second instance asked the running one to come forward
    KeyDown,       // Code is the DirectInput scan code
    KeyUp,
    MouseMove,     // X, Y in window client pixels
    MouseDown,     // Code is the button (0 left, 1 right, 2 middle)
    MouseUp,
    MouseWheel,    // Code is the wheel step
    Resize,        // X, Y hold the new client size
};

struct WindowMessage
{
    MessageKind Kind = MessageKind::None;
    int Code = 0;
    int X = 0;
    int Y = 0;
};

enum class MessageBoxKind
{
    Information,
    Error,
};

class WindowHost
{
public:
    virtual ~WindowHost() = default;

    // Creates the main window, hidden. The class name becomes the window's X11 class.
    // Returns false when no window could be made.
    virtual bool CreateMainWindow(const std::string& className, const std::string& caption, int clientWidth,
                                  int clientHeight) = 0;
    virtual bool HasWindow() const = 0;
    virtual void DestroyMainWindow() = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Minimise() = 0;
    virtual void Restore() = 0;
    virtual void BringToFront() = 0;  // raise and take the input focus
    virtual bool IsVisible() const = 0;
    virtual bool IsMinimised() const = 0;

    // Borderless, top-most, at 0,0 covering the desktop.
    virtual void EnterBorderlessFullScreen() = 0;
    // Framed (caption, system menu, minimise box), not top-most, client area exactly w x h at 0,0.
    virtual void EnterWindowed(int clientWidth, int clientHeight) = 0;
    virtual bool IsBorderlessFullScreen() const = 0;
    virtual bool IsTopMost() const = 0;

    virtual void GetClientSize(int& width, int& height) const = 0;
    virtual void GetWindowPosition(int& x, int& y) const = 0;
    virtual Rect DesktopRect() const = 0;
    virtual Rect WorkArea() const = 0;
    virtual std::string Caption() const = 0;

    // Non-blocking: returns false when no message is waiting.
    virtual bool PeekMessage(WindowMessage& message) = 0;
    // Queues the quit message with its exit code.
    virtual void PostQuit(int exitCode) = 0;

    // Modal on a display; where there is none the text goes to standard error.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind) = 0;

    // Cursor services in client pixels.
    virtual void ShowCursor(bool visible) = 0;
    virtual void SetCursorPosition(int x, int y) = 0;
    virtual void GetCursorPosition(int& x, int& y) const = 0;
    virtual void ConfineCursor(bool confine) = 0;

    // Back-end handle for the other platform services (an SDL_Window* for the SDL host, null otherwise).
    virtual void* NativeHandle() const = 0;
};

// The SDL host when a display can be opened, else null. windowClass becomes the X11 class of
// the windows it creates.
std::unique_ptr<WindowHost> CreateSdlWindowHost(const char* windowClass = "GameWindow");
std::unique_ptr<WindowHost> CreateNullWindowHost();

// The process's window host, chosen once at start-up (the game) or by a test.
WindowHost* GetWindowHost();
void SetWindowHost(WindowHost* host);

}  // namespace platform
