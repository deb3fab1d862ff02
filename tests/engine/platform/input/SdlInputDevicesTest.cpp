// Real X key and mouse events (sent with xdotool) read through the SDL devices of a real window,
// on an X server of this test's own, so that no other test's window takes the focus meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/platform/input/InputDevices.h"
#include "engine/platform/window/WindowHost.h"
#include "tests/support/PrivateDisplay.h"

namespace
{

using qwtest::Xdotool;

class SdlInputDevicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!qwtest::PrivateDisplay::Use())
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

namespace
{

// Drains the window's messages for a while, as frames would, so every sent event has arrived.
void Settle(platform::WindowHost& host, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do
    {
        platform::WindowMessage m;
        while (host.PeekMessage(m))
        {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

// A pointer placed at once (an absolute device, a warp) reads where it is at the next read, as
// one walked there does; in the read after a press the cursor is where the press landed, even
// when the pointer went on before the read.
TEST_F(SdlInputDevicesTest, CursorReadsWhereThePointerWasPlacedAndWhereThePressLanded)
{
    int wx = 0;
    int wy = 0;
    host->GetWindowPosition(wx, wy);
    auto at = [&](int x, int y) { return std::to_string(wx + x) + " " + std::to_string(wy + y); };
    auto cursor = [&]
    {
        int x = 0, y = 0, w = 0, h = 0;
        devices->ReadCursor(x, y, w, h);
        return std::pair(x, y);
    };
    Xdotool("mousemove " + at(60, 60));
    Settle(*host, 100);
    EXPECT_EQ(cursor(), std::pair(60, 60));
    const std::pair<int, int> places[] = {{500, 400}, {20, 300}, {320, 10}};
    for (const auto& [x, y] : places)
    {
        Xdotool("mousemove " + at(x, y));
        Settle(*host, 100);
        EXPECT_EQ(cursor(), std::pair(x, y)) << "after an absolute move";
    }
    Xdotool("mousemove_relative -- 30 20");
    Settle(*host, 100);
    EXPECT_EQ(cursor(), std::pair(350, 30)) << "after a relative move";

    Xdotool("mousemove " + at(200, 150) + " click 1 mousemove " + at(400, 300));
    Settle(*host, 150);
    platform::MouseState mouse;
    ASSERT_EQ(devices->ReadMouse(mouse), platform::DeviceRead::Ok);
    EXPECT_EQ(mouse.Buttons[0], 0x80);
    EXPECT_EQ(cursor(), std::pair(200, 150)) << "the read of the press";
    ASSERT_EQ(devices->ReadMouse(mouse), platform::DeviceRead::Ok);
    EXPECT_EQ(cursor(), std::pair(400, 300)) << "the read after it";
}

// While held, the mouse's own motion goes on past the window's and the screen's edges; let go,
// the motion stops at the screen's edge again.
TEST_F(SdlInputDevicesTest, HeldMouseKeepsMovingPastTheScreenEdge)
{
    int wx = 0;
    int wy = 0;
    host->GetWindowPosition(wx, wy);
    Xdotool("mousemove " + std::to_string(wx + 320) + " " + std::to_string(wy + 240));
    Settle(*host, 100);
    platform::MouseState mouse;
    devices->ReadMouse(mouse);

    // Pushes right by 2 x 1280 pixels in steps, reading after each; the sum of the last half.
    auto pushRight = [&]
    {
        int lastHalf = 0;
        for (int step = 0; step < 16; ++step)
        {
            Xdotool("mousemove_relative -- 160 0");
            Settle(*host, 30);
            platform::MouseState m;
            EXPECT_EQ(devices->ReadMouse(m), platform::DeviceRead::Ok);
            if (step >= 8)
                lastHalf += m.DeltaX;
        }
        return lastHalf;
    };
    devices->HoldMouse(true);
    Settle(*host, 50);
    devices->ReadMouse(mouse);
    EXPECT_GT(pushRight(), 8 * 100) << "held: the motion goes on";
    int x = 0, y = 0, w = 0, h = 0;
    devices->ReadCursor(x, y, w, h);
    EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << "the pointer stays in the window: " << x << ", " << y;

    devices->HoldMouse(false);
    Settle(*host, 50);
    devices->ReadMouse(mouse);
    EXPECT_EQ(pushRight(), 0) << "let go: the pointer stands at the screen's edge";
}

}  // namespace
