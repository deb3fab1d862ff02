/*
 * Runs the game binary as a child process and drives it from outside through X11 and xdotool.
 * Start sets ProcessId, which stays positive until Wait reaps the child and stores ExitCode;
 * Running and Kill go through Wait as well. The free functions find windows by exact title,
 * walking the tree from the root, and then work on the window ids they return.
 * GameProcess::WaitForWindow joins the two halves, looking for a window while it checks that the
 * process is alive and still making progress.
 */
#include "tests/support/GameProcess.h"

#include "tests/support/PrivateDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace qwtest
{

bool HaveDisplay()
{
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d)
        return false;
    // A set DISPLAY may name a server that is not there, so only a real connection counts.
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    XCloseDisplay(dpy);
    return true;
}

GameProcess::GameProcess(const std::string& runtimeDir) : RuntimeDir(runtimeDir)
{
    OutputPath = RuntimeDir + "/game-output.txt";
}

GameProcess::~GameProcess()
{
    Kill();
}

// True means only that the fork worked. A failed chdir or exec shows up later, as exit code 127
// from Wait.
bool GameProcess::Start()
{
    ProcessId = ::fork();
    if (ProcessId < 0)
        return false;
    if (ProcessId == 0)
    {
        // A test that dies must not leave its game running.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::chdir(WorkingDir.c_str()) != 0)
            ::_exit(127);
        ::setenv("XDG_RUNTIME_DIR", RuntimeDir.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        // Applied after the fixed settings and overwriting them, so a test's Environment has the
        // last word.
        for (const auto& [name, value] : Environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        // Appending keeps the output of an earlier start in the same folder. If the file cannot be
        // opened, the game keeps the streams it inherited.
        int out = ::open(OutputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0)
        {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        ::execl(QW_GAME_BINARY, QW_GAME_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return true;
}

bool GameProcess::Wait(double seconds)
{
    // No child counts as ended, and ExitCode keeps its previous value.
    if (ProcessId <= 0)
        return true;
    // Looked at once at least, so that a zero wait tells whether the game has ended.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        int status = 0;
        pid_t r = ::waitpid(ProcessId, &status, WNOHANG);
        if (r == ProcessId)
        {
            // Death by a signal is reported as shells do, 128 plus its number: SIGKILL, 9, gives
            // 137.
            ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            // Once reaped, the id may be given to another process, so it is dropped here and a
            // later Kill cannot hit a stranger.
            ProcessId = -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool GameProcess::WaitClosingMessageBoxes(const std::string& caption, double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (Wait(0.05))
            return true;
        // An empty class marks a message box; a window with the same title and a class is left
        // alone. The search repeats until the game ends, so boxes that open one after another are
        // each asked to close.
        for (const WindowInfo& w : FindWindows(caption))
            if (w.Class.empty())
                RequestClose(w.Id);
    }
    return false;
}

bool GameProcess::Running()
{
    // More than a query: the zero wait reaps a game that has ended, which sets ExitCode and clears
    // ProcessId.
    return ProcessId > 0 && !Wait(0.0);
}

void GameProcess::Kill()
{
    if (ProcessId > 0)
    {
        ::kill(ProcessId, SIGKILL);
        // SIGKILL only ends the process; this wait reaps it and clears ProcessId.
        Wait(5.0);
    }
}

long long GameProcess::Progress() const
{
    // Adds processor ticks to bytes of output, so the sum has no unit and is good only for telling
    // whether something changed. A source that cannot be read adds nothing.
    long long progress = 0;
    std::ifstream stat("/proc/" + std::to_string(ProcessId) + "/stat");
    std::string line;
    if (std::getline(stat, line))
    {
        // After the name in parentheses: the state, then utime and stime as the 12th and 13th.
        const size_t close = line.rfind(')');
        // The name may itself contain spaces or parentheses, so the fields are counted from the
        // last closing one.
        std::istringstream fields(close == std::string::npos ? std::string() : line.substr(close + 1));
        std::string field;
        // i starts at 0 with the state, so 11 and 12 are utime and stime.
        for (int i = 0; i < 13 && fields >> field; ++i)
            if (i >= 11)
                progress += std::atoll(field.c_str());
    }
    std::ifstream output(OutputPath, std::ios::binary | std::ios::ate);
    if (output)
        progress += static_cast<long long>(output.tellg());
    return progress;
}

// Gives up on a stall rather than on slowness: a game that uses processor time or writes output
// may take up to CeilingSeconds, but StallSeconds without either ends the wait. An ended game ends
// it at once.
bool GameProcess::WaitForWindow(const std::string& name, const std::string& windowClass, int width, int height,
                                WindowInfo& found)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto lastProgress = start;
    long long progress = Progress();
    for (;;)
    {
        // The short wait also paces the loop, and the process id keeps out a like-named window of
        // another game.
        if (qwtest::WaitForWindow(name, windowClass, width, height, 0.1, found, ProcessId))
            return true;
        if (std::chrono::duration<double>(Clock::now() - start).count() > CeilingSeconds || !Running())
            return false;
        if (const long long now = Progress(); now != progress)
        {
            progress = now;
            lastProgress = Clock::now();
        }
        else if (std::chrono::duration<double>(Clock::now() - lastProgress).count() > StallSeconds)
            return false;
    }
}

std::string GameProcess::Stacks() const
{
    if (ProcessId <= 0)
        return "the game is not running";
    // Batch mode makes gdb detach and exit after the listing. The grep keeps only thread headings
    // and stack frames, so a missing gdb leaves the text empty and gives the fallback message
    // below.
    const std::string cmd = "gdb -p " + std::to_string(ProcessId) +
                            " -batch -nx -ex 'set print frame-arguments none' -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)'";
    std::string text;
    if (FILE* pipe = ::popen(cmd.c_str(), "r"))
    {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text.empty() ? "no call stacks (is gdb installed?)" : text;
}

namespace
{

// Windows come and go while the tree is walked; a vanished one is simply not listed.
int IgnoreXError(Display*, XErrorEvent*)
{
    // Xlib's default handler ends the whole process on such an error; returning lets the failed
    // call report it to its caller instead.
    return 0;
}

long WindowPid(Display* dpy, Window w)
{
    // True asks for the atom only if it exists; when no client has created it, no window can carry
    // the property.
    Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    // Xlib returns 32-bit items as an array of long, even where long has 64 bits, hence the cast.
    // A missing or oddly shaped property leaves the pid 0.
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// WM_NAME as its bytes, whatever its encoding (message boxes set it as UTF-8, which XFetchName
// does not return); false when the window has none.
bool WindowName(Display* dpy, Window w, std::string& name)
{
    XTextProperty prop = {};
    if (!XGetTextProperty(dpy, w, &prop, XA_WM_NAME) || !prop.value)
        return false;
    name.assign(reinterpret_cast<const char*>(prop.value), prop.nitems);
    XFree(prop.value);
    return true;
}

void Collect(Display* dpy, Window w, const std::string& name, std::vector<WindowInfo>& out)
{
    std::string wmName;
    if (WindowName(dpy, w, wmName))
    {
        if (name == wmName)
        {
            XWindowAttributes attrs;
            if (XGetWindowAttributes(dpy, w, &attrs))
            {
                WindowInfo info;
                info.Id = w;
                Window child;
                // The attributes give a position relative to the parent window, so the origin is
                // translated to the root to get screen coordinates.
                XTranslateCoordinates(dpy, w, attrs.root, 0, 0, &info.X, &info.Y, &child);
                info.Width = attrs.width;
                info.Height = attrs.height;
                info.Viewable = attrs.map_state == IsViewable;
                info.Name = wmName;
                info.Pid = WindowPid(dpy, w);
                // Without a class hint Class stays empty, which WaitClosingMessageBoxes relies on.
                XClassHint hint;
                if (XGetClassHint(dpy, w, &hint))
                {
                    info.Class = hint.res_class ? hint.res_class : "";
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                }
                out.push_back(info);
            }
        }
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &count))
    {
        // Children are searched whether or not their parent matched, since a window manager may
        // put the game's window inside a frame.
        for (unsigned i = 0; i < count; ++i)
            Collect(dpy, children[i], name, out);
        if (children)
            XFree(children);
    }
}

}  // namespace

std::vector<WindowInfo> FindWindows(const std::string& name)
{
    std::vector<WindowInfo> out;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return out;
    // Set before the walk, and for the whole process rather than this one connection.
    XSetErrorHandler(IgnoreXError);
    Collect(dpy, DefaultRootWindow(dpy), name, out);
    XCloseDisplay(dpy);
    return out;
}

// A width of 0 accepts any size, whatever the height, and a pid of 0 any process. found is written
// only on success.
bool WaitForWindow(const std::string& name, const std::string& windowClass, int width, int height, double seconds,
                   WindowInfo& found, long pid)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (const WindowInfo& w : FindWindows(name))
        {
            if (w.Viewable && w.Class == windowClass && (pid == 0 || w.Pid == pid) &&
                (width == 0 || (w.Width == width && w.Height == height)))
            {
                found = w;
                return true;
            }
        }
        // Each look opens a connection of its own; the server serves the game meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void RequestClose(unsigned long window)
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return;
    // Asks the client to close the window itself, as a title bar button does; the game decides how
    // to respond.
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(dpy, window, False, NoEventMask, &e);
    XFlush(dpy);
    XCloseDisplay(dpy);
}

void BringToFront(unsigned long window)
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return;
    XRaiseWindow(dpy, window);
    XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
    // Waits until the server has processed both requests before the connection closes.
    XSync(dpy, False);
    XCloseDisplay(dpy);
}

// x and y count from the window's own corner. r, g and b are left untouched when false is
// returned.
bool WindowPixel(unsigned long window, int x, int y, int& r, int& g, int& b)
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    XImage* image = XGetImage(dpy, window, x, y, 1, 1, AllPlanes, ZPixmap);
    bool ok = false;
    if (image)
    {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        // Shifts the mask down to its lowest bit and scales the value to 0..255: mask 0xF800
        // becomes 31 with shift 11, so a stored 16 gives 131. An empty mask gives 0 and avoids the
        // division.
        auto channel = [pixel](unsigned long mask)
        {
            int shift = 0;
            while (mask && !(mask & 1ul))
            {
                mask >>= 1;
                ++shift;
            }
            return mask ? int(((pixel >> shift) & mask) * 255ul / mask) : 0;
        };
        r = channel(image->red_mask);
        g = channel(image->green_mask);
        b = channel(image->blue_mask);
        XDestroyImage(image);
        ok = true;
    }
    XCloseDisplay(dpy);
    return ok;
}

void SendKey(const std::string& keyName)
{
    Xdotool("key " + keyName);
}

void ClickAt(int screenX, int screenY)
{
    Xdotool("mousemove " + std::to_string(screenX) + " " + std::to_string(screenY));
    // A middle click first: under a virtual X server the pointer's new place may reach the game
    // only with a button event.
    Xdotool("click 2");
    // Gives the game time to take in the new pointer position before the click that counts.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Xdotool("click 1");
}

void ScreenSize(int& width, int& height)
{
    // Both stay 0 when no display can be opened.
    width = height = 0;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return;
    width = DisplayWidth(dpy, DefaultScreen(dpy));
    height = DisplayHeight(dpy, DefaultScreen(dpy));
    XCloseDisplay(dpy);
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace qwtest
