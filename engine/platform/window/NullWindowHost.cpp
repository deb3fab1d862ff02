/*
 * Plays the window operations by adding their names to Calls and updating the fields that the
 * getters read back. DestroyMainWindow and PostQuit also queue a message, which PeekMessage hands
 * out after whatever was queued earlier. Cursor moves and message boxes leave Calls untouched.
 * Apart from DestroyMainWindow, the operations do not check that a window exists.
 */
#include "engine/platform/window/NullWindowHost.h"

#include <cstdio>

namespace platform
{

bool NullWindowHost::CreateMainWindow(const std::string& className, const std::string& caption, int clientWidth,
                                      int clientHeight)
{
    Calls.push_back("CreateMainWindow");
    // Visible is left alone, so a new window stays hidden until Show, Restore or one of the two
    // mode switches.
    Created = true;
    ClassName = className;
    WindowCaption = caption;
    ClientWidth = WindowedWidth = clientWidth;
    ClientHeight = WindowedHeight = clientHeight;
    return true;
}

void NullWindowHost::DestroyMainWindow()
{
    // Leaving before the log entry means that a repeated call adds neither a Calls entry nor a
    // second Destroy message.
    if (!Created)
        return;
    Calls.push_back("DestroyMainWindow");
    Created = false;
    Visible = false;
    Pending.push_back({MessageKind::Destroy, 0, 0, 0});
}

void NullWindowHost::Show()
{
    Calls.push_back("Show");
    Visible = true;
}

void NullWindowHost::Hide()
{
    Calls.push_back("Hide");
    Visible = false;
}

void NullWindowHost::Minimise()
{
    Calls.push_back("Minimise");
    Minimised = true;
}

void NullWindowHost::Restore()
{
    Calls.push_back("Restore");
    Minimised = false;
    Visible = true;
}

void NullWindowHost::BringToFront()
{
    Calls.push_back("BringToFront");
    Focused = true;
}

void NullWindowHost::EnterBorderlessFullScreen()
{
    Calls.push_back("EnterBorderlessFullScreen");
    FullScreen = true;
    TopMost = true;
    Visible = true;
    PosX = Desktop.Left;
    PosY = Desktop.Top;
    // With the default Desktop the client area becomes 1920 by 1080. Minimised is not cleared, so
    // GetClientSize keeps reporting zero until Restore.
    ClientWidth = Desktop.Width();
    ClientHeight = Desktop.Height();
}

void NullWindowHost::EnterWindowed(int clientWidth, int clientHeight)
{
    Calls.push_back("EnterWindowed");
    FullScreen = false;
    TopMost = false;
    Visible = true;
    PosX = 0;
    PosY = 0;
    ClientWidth = WindowedWidth = clientWidth;
    ClientHeight = WindowedHeight = clientHeight;
}

void NullWindowHost::GetClientSize(int& width, int& height) const
{
    // The stored size survives minimising, so it is reported again as soon as Minimised is
    // cleared.
    width = Minimised ? 0 : ClientWidth;
    height = Minimised ? 0 : ClientHeight;
}

void NullWindowHost::GetWindowPosition(int& x, int& y) const
{
    x = PosX;
    y = PosY;
}

bool NullWindowHost::PeekMessage(WindowMessage& message)
{
    if (Pending.empty())
        return false;
    message = Pending.front();
    Pending.pop_front();
    return true;
}

void NullWindowHost::PostQuit(int exitCode)
{
    // The first exit code wins: PostQuit(1) and then PostQuit(2) queue one Quit carrying 1, even
    // if it has already been read.
    if (QuitPosted)
        return;
    QuitPosted = true;
    Pending.push_back({MessageKind::Quit, exitCode, 0, 0});
}

void NullWindowHost::ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind)
{
    MessageBoxes.push_back({text, caption, kind});
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

void NullWindowHost::SetCursorPosition(int x, int y)
{
    CursorX = x;
    CursorY = y;
}

void NullWindowHost::GetCursorPosition(int& x, int& y) const
{
    x = CursorX;
    y = CursorY;
}

}  // namespace platform

namespace platform
{

std::unique_ptr<WindowHost> CreateNullWindowHost()
{
    return std::make_unique<NullWindowHost>();
}

}  // namespace platform
