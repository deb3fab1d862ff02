#pragma once
// The system keyboard and mouse, read once per frame as DirectInput-style states.

#include <cstdint>
#include <memory>

namespace platform
{

class WindowHost;

struct MouseState
{
    int32_t DeltaX = 0;
    int32_t DeltaY = 0;
    int32_t DeltaWheel = 0;
    uint8_t Buttons[4] = {0, 0, 0, 0};  // bit 7 set while down
};

class InputDevices
{
public:
    virtual ~InputDevices() = default;
    // Sets the devices up; false when they cannot be.
    virtual bool Create() = 0;
    // Bit 0: the keyboard could not be acquired; bit 1: the mouse.
    virtual int Acquire() = 0;
    virtual void Release() = 0;
    // 256 bytes by DirectInput code, bit 7 set while down. False when the state cannot be read.
    virtual bool ReadKeyboard(uint8_t keys[256]) = 0;
    virtual bool ReadMouse(MouseState& state) = 0;
};

std::unique_ptr<InputDevices> CreateSdlInputDevices(WindowHost& host);

// Test seam: the state it reports is whatever the test wrote.
class NullInputDevices : public InputDevices
{
public:
    bool Create() override { return !FailCreate; }
    int Acquire() override { return 0; }
    void Release() override {}
    bool ReadKeyboard(uint8_t keys[256]) override;
    bool ReadMouse(MouseState& state) override;

    bool FailCreate = false;
    uint8_t Keys[256] = {};
    MouseState Mouse;
};

}  // namespace platform

namespace platform
{
// The SDL devices for a window of the SDL host, the null devices otherwise.
std::unique_ptr<InputDevices> CreateInputDevices(WindowHost& host);
}  // namespace platform
