#pragma once
// Starts the real game binary in the run folder and talks to its window through the X server:
// find it, read its geometry, send keys (xdotool) and ask it to close as a window manager would.

#include <sys/types.h>

#include <string>
#include <vector>

namespace qwtest
{

bool HaveDisplay();

struct WindowInfo;

class GameProcess
{
public:
    // runtimeDir keys the single-instance lock, so tests do not meet a game the developer runs.
    GameProcess(const std::string& runtimeDir);
    ~GameProcess();

    bool Start();
    // Waits for the process to end; false on timeout. ExitCode is then valid.
    bool Wait(double seconds);
    // Waits as Wait does, meanwhile closing, as a user would, every message box titled caption
    // (a top-level window of that name that has no window class; the game's own windows have
    // one). Whether a shown box holds the process until it is closed depends on the platform's
    // message box; either way the process is not left waiting on a box nobody answers.
    bool WaitClosingMessageBoxes(const std::string& caption, double seconds);
    bool Running();
    void Kill();
    // Polls until a viewable window of this process with that name and class shows the given
    // size (0: any), for as long as the game lives and works: false once it has ended, once it
    // has neither used processor time nor written output for StallSeconds, or after
    // CeilingSeconds. A loaded machine makes the game slow, not stopped, so no fixed budget;
    // two waits at the ceiling still end within the test's time limit.
    bool WaitForWindow(const std::string& name, const std::string& windowClass, int width, int height,
                       WindowInfo& found);
    double StallSeconds = 45.0;
    double CeilingSeconds = 120.0;
    pid_t Pid() const { return ProcessId; }
    // Every thread's call stack of the running game (through gdb), for a failure message: where
    // a game that shows no window is waiting.
    std::string Stacks() const;
    int ExitCode = -1;
    std::string OutputPath;  // standard output and error of the game
    std::vector<std::pair<std::string, std::string>> Environment;  // set for the game only
    // The folder the game runs in, where it reads "Init.stn" and its data.
    std::string WorkingDir = QW_RUN_DIR;

private:
    // Processor time used so far plus bytes of output written: it grows while the game works.
    long long Progress() const;

    std::string RuntimeDir;
    pid_t ProcessId = -1;
};

struct WindowInfo
{
    unsigned long Id = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Viewable = false;
    std::string Name;
    std::string Class;
    long Pid = 0;  // _NET_WM_PID, 0 when the window does not say
};

// The viewable top-level windows with that exact name, of any process.
std::vector<WindowInfo> FindWindows(const std::string& name);
// Polls until a viewable window with that name and class, of process pid (0: any), shows the given
// size (0: any); false on timeout.
bool WaitForWindow(const std::string& name, const std::string& windowClass, int width, int height, double seconds,
                   WindowInfo& found, long pid = 0);
// The close request a window manager sends (WM_DELETE_WINDOW).
void RequestClose(unsigned long window);
// Raises the window above the others and gives it the keyboard focus (tests that open windows
// of their own may run beside the game).
void BringToFront(unsigned long window);
// The colour of one pixel of the window's drawn contents, 0..255 a channel; false when it cannot
// be read.
bool WindowPixel(unsigned long window, int x, int y, int& r, int& g, int& b);
// Presses and releases a key on the focused window through the X test extension.
void SendKey(const std::string& keyName);
// Moves the pointer to the screen point, lets the game see it there for a few frames (a middle
// click makes sure it does), and clicks the left button.
void ClickAt(int screenX, int screenY);
std::string ReadFile(const std::string& path);
void ScreenSize(int& width, int& height);

}  // namespace qwtest
