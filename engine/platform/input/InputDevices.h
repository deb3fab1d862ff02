#pragma once
// The system keyboard and mouse, read once per frame as DirectInput-style states: 256 key bytes
// by DirectInput code and a mouse state, bit 7 set while a key or button is down.
//
// Both devices belong to the game window's foreground: while the window does not have the input
// focus a read answers Lost (the caller takes every key and button as up and acquires again).
// Back ends: SdlInputDevices (the SDL window host's window) and NullInputDevices (whatever a test
// writes into it; also used where there is no window).

#include <cstdint>
#include <memory>

namespace platform
{

class WindowHost;

struct MouseState
{
    // Movement since the last read; the wheel in units of 120 per notch.
    int32_t DeltaX = 0;
    int32_t DeltaY = 0;
    int32_t DeltaWheel = 0;
    uint8_t Buttons[4] = {0, 0, 0, 0};  // 0 left, 1 right, 2 middle, 3 the fourth; bit 7 set while down
};

enum class DeviceRead
{
    Ok,
    Lost,    // the device is not acquired (the window lost the focus); acquire again and go on
    Failed,  // any other failure
};

class InputDevices
{
public:
    virtual ~InputDevices() = default;
    // Sets the devices up; false when they cannot be.
    virtual bool Create() = 0;
    // True when the device is now acquired.
    virtual bool AcquireKeyboard() = 0;
    virtual bool AcquireMouse() = 0;
    // Bit 0: the keyboard could not be acquired; bit 1: the mouse.
    int Acquire();
    virtual void Release() = 0;
    // On anything but Ok the output is left for the caller to clear.
    virtual DeviceRead ReadKeyboard(uint8_t keys[256]) = 0;
    virtual DeviceRead ReadMouse(MouseState& state) = 0;
    // The system cursor in window client pixels (it may lie outside the client area) and the
    // client size, 0 x 0 while the window is minimised.
    virtual void ReadCursor(int& x, int& y, int& clientWidth, int& clientHeight) = 0;
    // Keeps the cursor inside the window while on.
    virtual void ConfineCursor(bool confine) = 0;
    virtual void ShowCursor(bool visible) = 0;
    // While on, the mouse movement is the device's own, whatever the pointer's place: it goes on
    // at the window's and the screen's edges, and the pointer stays hidden inside the window.
    virtual void HoldMouse(bool hold) = 0;
};

// The devices of the SDL window host's window; the window host pumps the events they read.
std::unique_ptr<InputDevices> CreateSdlInputDevices(WindowHost& host);

// Test seam: reports whatever the test wrote. The mouse movement is consumed by each read.
class NullInputDevices : public InputDevices
{
public:
    bool Create() override { return !FailCreate; }
    bool AcquireKeyboard() override;
    bool AcquireMouse() override;
    void Release() override { Released = true; }
    DeviceRead ReadKeyboard(uint8_t keys[256]) override;
    DeviceRead ReadMouse(MouseState& state) override;
    void ReadCursor(int& x, int& y, int& clientWidth, int& clientHeight) override;
    void ConfineCursor(bool confine) override { CursorConfined = confine; }
    void ShowCursor(bool visible) override
    {
        CursorVisible = visible;
        ++ShowCursorCalls;
    }
    void HoldMouse(bool hold) override { MouseHeld = hold; }

    bool FailCreate = false;
    uint8_t Keys[256] = {};
    MouseState Mouse;
    // Focus: while false both devices read Lost and cannot be acquired.
    bool Focused = true;
    DeviceRead KeyboardResult = DeviceRead::Ok;  // used while focused
    DeviceRead MouseResult = DeviceRead::Ok;
    int KeyboardAcquires = 0;
    int MouseAcquires = 0;
    bool Released = false;
    int CursorX = 0;
    int CursorY = 0;
    int ClientWidth = 1280;
    int ClientHeight = 720;
    bool CursorConfined = false;
    bool CursorVisible = true;
    int ShowCursorCalls = 0;
    bool MouseHeld = false;
};

// The SDL devices for a window of the SDL host, the null devices otherwise.
std::unique_ptr<InputDevices> CreateInputDevices(WindowHost& host);

// Test seam: when set, CreateInputDevices returns what this makes instead.
void SetInputDevicesFactory(std::unique_ptr<InputDevices> (*factory)());

}  // namespace platform
