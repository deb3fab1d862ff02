/*
 * Holds a window as plain public fields, which the operations change and tests can read or set
 * directly. Inject adds to the same first-in, first-out queue that PeekMessage drains, so injected
 * input and the host's own messages keep their order. As no window system answers, switching mode
 * or minimising queues no Resize or Activate; a test that needs one injects it.
 */
#pragma once
// A complete window host without a display. It keeps the window's state in memory, answers the
// pump from a queue that tests (or the host itself) fill, and prints message boxes to standard error.

#include <deque>
#include <string>
#include <vector>

#include "engine/platform/window/WindowHost.h"

namespace platform
{

// Neither the fields nor the queue has a lock, so the host and the test driving it belong on one
// thread.
class NullWindowHost : public WindowHost
{
public:
    bool CreateMainWindow(const std::string& className, const std::string& caption, int clientWidth,
                          int clientHeight) override;
    bool HasWindow() const override { return Created; }
    void DestroyMainWindow() override;

    void Show() override;
    void Hide() override;
    void Minimise() override;
    void Restore() override;
    void BringToFront() override;
    bool IsVisible() const override { return Visible; }
    bool IsMinimised() const override { return Minimised; }

    void EnterBorderlessFullScreen() override;
    void EnterWindowed(int clientWidth, int clientHeight) override;
    bool IsBorderlessFullScreen() const override { return FullScreen; }
    bool IsTopMost() const override { return TopMost; }

    void GetClientSize(int& width, int& height) const override;
    void GetWindowPosition(int& x, int& y) const override;
    Rect DesktopRect() const override { return Desktop; }
    // The same rectangle as the desktop, since there is no taskbar or panel to leave out.
    Rect WorkArea() const override { return Desktop; }
    std::string Caption() const override { return WindowCaption; }

    bool PeekMessage(WindowMessage& message) override;
    void PostQuit(int exitCode) override;

    void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind) override;

    void ShowCursor(bool visible) override { CursorVisible = visible; }
    void SetCursorPosition(int x, int y) override;
    void GetCursorPosition(int& x, int& y) const override;
    void ConfineCursor(bool confine) override { CursorConfined = confine; }

    // Null even after CreateMainWindow succeeds, so use HasWindow and not this handle to learn
    // whether a window exists.
    void* NativeHandle() const override { return nullptr; }

    // Test seams.
    void Inject(const WindowMessage& message) { Pending.push_back(message); }

    struct MessageBoxRecord
    {
        std::string Text;
        std::string Caption;
        MessageBoxKind Kind;
    };

    bool Created = false;
    bool Visible = false;
    bool Minimised = false;
    bool FullScreen = false;
    bool TopMost = false;
    // Set by BringToFront and not cleared by Hide, Minimise or DestroyMainWindow; a test that
    // checks it twice resets it itself.
    bool Focused = false;
    bool CursorVisible = true;
    bool CursorConfined = false;
    int ClientWidth = 0;
    int ClientHeight = 0;
    int PosX = 0;
    int PosY = 0;
    int CursorX = 0;
    int CursorY = 0;
    std::string ClassName;
    std::string WindowCaption;
    // Left, top, right and bottom edges, not a position and a size. A test may change it before
    // EnterBorderlessFullScreen to try another display.
    Rect Desktop{0, 0, 1920, 1080};
    std::vector<std::string> Calls;  // names of the window operations, in call order
    std::vector<MessageBoxRecord> MessageBoxes;
    std::deque<WindowMessage> Pending;

private:
    int WindowedWidth = 0;
    int WindowedHeight = 0;
    // Stays set once the Quit message has been read, so one host delivers at most one Quit of its
    // own.
    bool QuitPosted = false;
};

}  // namespace platform
