// Real X key and mouse events (sent with xdotool) read through the SDL devices of a real window,
// on an X server of this test's own, so that no other test's window takes the focus meanwhile.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "engine/platform/input/InputDevices.h"
#include "engine/platform/window/WindowHost.h"

namespace
{

bool HaveTools()
{
    return std::system("command -v xdotool >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

// Xvfb on a free display number, for the whole test process (SDL stays connected to it to the end).
class PrivateDisplay
{
public:
    static bool Use()
    {
        static PrivateDisplay display;
        return display.started_;
    }

    ~PrivateDisplay()
    {
        if (pid_ > 0)
        {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

private:
    PrivateDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0)
        {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && ::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            return;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        started_ = true;
    }

    pid_t pid_ = -1;
    bool started_ = false;
};

void Xdotool(const std::string& args)
{
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    (void)!std::system(cmd.c_str());
}

class SdlInputDevicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveTools() || !PrivateDisplay::Use())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        host = platform::CreateSdlWindowHost("GameWindow");
        ASSERT_TRUE(host);
        ASSERT_TRUE(host->CreateMainWindow("GameWindow", "Input test", 640, 480));
        host->Show();
        host->BringToFront();
        devices = platform::CreateSdlInputDevices(*host);
        ASSERT_TRUE(devices->Create());
        ASSERT_TRUE(PumpUntil([&] { return devices->AcquireKeyboard(); })) << "the window never got the focus";
    }

    void TearDown() override
    {
        devices.reset();
        host.reset();
    }

    // Pumps the window's messages until the condition holds or twenty seconds pass (a loaded
    // machine can take seconds to deliver one xdotool event).
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
        {
            platform::WindowMessage m;
            while (host->PeekMessage(m))
            {
            }
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    bool KeyReads(int dik, bool down)
    {
        return PumpUntil([&] {
            uint8_t keys[256];
            return devices->ReadKeyboard(keys) == platform::DeviceRead::Ok && ((keys[dik] & 0x80) != 0) == down;
        });
    }

    std::unique_ptr<platform::WindowHost> host;
    std::unique_ptr<platform::InputDevices> devices;
};

TEST_F(SdlInputDevicesTest, KeysSentToTheWindowReadAsTheirDirectInputCodes)
{
    struct Case
    {
        const char* x11;
        int dik;
    };
    const Case cases[] = {
        {"w", 0x11},      {"a", 0x1E},        {"s", 0x1F},        {"d", 0x20},         {"space", 0x39},
        {"Tab", 0x0F},    {"Return", 0x1C},   {"Escape", 0x01},   {"F2", 0x3C},        {"Up", 0xC8},
        {"KP_Enter", 0x9C}, {"Control_R", 0x9D}, {"Delete", 0xD3}, {"q", 0x10},
    };
    for (const Case& c : cases)
    {
        Xdotool(std::string("keydown ") + c.x11);
        EXPECT_TRUE(KeyReads(c.dik, true)) << c.x11;
        Xdotool(std::string("keyup ") + c.x11);
        EXPECT_TRUE(KeyReads(c.dik, false)) << c.x11;
    }
}

TEST_F(SdlInputDevicesTest, TapBetweenTwoReadsReadsAsDownOnceThenUp)
{
    int wx = 0;
    int wy = 0;
    host->GetWindowPosition(wx, wy);
    Xdotool("mousemove " + std::to_string(wx + 100) + " " + std::to_string(wy + 100));
    // Both events are pumped before the next read, as when the frame loop drains its messages.
    Xdotool("key F2");
    Xdotool("click 1");
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end)
    {
        platform::WindowMessage m;
        while (host->PeekMessage(m))
        {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    uint8_t keys[256];
    platform::MouseState mouse;
    ASSERT_EQ(devices->ReadKeyboard(keys), platform::DeviceRead::Ok);
    ASSERT_EQ(devices->ReadMouse(mouse), platform::DeviceRead::Ok);
    EXPECT_EQ(keys[0x3C], 0x80);
    EXPECT_EQ(mouse.Buttons[0], 0x80);
    ASSERT_EQ(devices->ReadKeyboard(keys), platform::DeviceRead::Ok);
    ASSERT_EQ(devices->ReadMouse(mouse), platform::DeviceRead::Ok);
    EXPECT_EQ(keys[0x3C], 0);
    EXPECT_EQ(mouse.Buttons[0], 0);
}

TEST_F(SdlInputDevicesTest, MouseButtonsAndCursorPositionInClientPixels)
{
    int wx = 0;
    int wy = 0;
    host->GetWindowPosition(wx, wy);
    Xdotool("mousemove " + std::to_string(wx + 100) + " " + std::to_string(wy + 50));
    EXPECT_TRUE(PumpUntil([&] {
        int x, y, w, h;
        devices->ReadCursor(x, y, w, h);
        return x == 100 && y == 50 && w == 640 && h == 480;
    }));

    Xdotool("mousedown 1");
    EXPECT_TRUE(PumpUntil([&] {
        platform::MouseState m;
        return devices->ReadMouse(m) == platform::DeviceRead::Ok && m.Buttons[0] == 0x80 && m.Buttons[1] == 0;
    }));
    Xdotool("mouseup 1");
    EXPECT_TRUE(PumpUntil([&] {
        platform::MouseState m;
        return devices->ReadMouse(m) == platform::DeviceRead::Ok && m.Buttons[0] == 0;
    }));

    Xdotool("click 4");
    int wheel = 0;
    EXPECT_TRUE(PumpUntil([&] {
        platform::MouseState m;
        devices->ReadMouse(m);
        wheel += m.DeltaWheel;
        return wheel == 120;
    }));
}

}  // namespace
