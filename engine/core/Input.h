#pragma once
// Keyboard and mouse states of the current and the previous frame, by DirectInput code.

#include <cstdint>
#include <memory>

namespace platform
{
class InputDevices;
}

class Input
{
public:
    static bool Init(std::unique_ptr<platform::InputDevices> devices);
    static int AcquireDevices();
    static void ReleaseDevices();
    static void Update();
    // Forgets the previous frame, so nothing reads as pressed or released in the next one.
    static void ClearPrevious();

    static bool IsKeyDown(int key) { return (CurrentKeys[key & 0xff] & 0x80) != 0; }
    static bool WasKeyPressed(int key) { return PreviousKeys[key & 0xff] == 0 && IsKeyDown(key); }
    static bool WasKeyReleased(int key) { return PreviousKeys[key & 0xff] != 0 && !IsKeyDown(key); }

    static uint8_t CurrentKeys[256];
    static uint8_t PreviousKeys[256];
    static uint8_t CurrentButtons[4];
    static uint8_t PreviousButtons[3];

private:
    static std::unique_ptr<platform::InputDevices> Devices;
};
