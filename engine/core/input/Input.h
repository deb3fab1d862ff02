#pragma once
// The process-wide input record: keyboard and mouse states of the current and the previous
// frame, by DirectInput scan code, refreshed once per frame by Update. Game code reads the
// states directly; a key or button is pressed in a frame when it is down now and was up in the
// previous frame, released in the reverse case.
//
// The devices belong to the window's foreground: while the window has no focus every key and
// button reads up (so a held key is released once) and each frame acquires them again.

#include <cstdint>
#include <memory>

namespace platform
{
class InputDevices;
}

class Input
{
public:
    // Forgets the previous key states and takes the devices; false when they cannot be set up.
    static bool Init(std::unique_ptr<platform::InputDevices> devices);
    // Bit 0: the keyboard could not be acquired (or there is none); bit 1: the mouse.
    static int AcquireDevices();
    static void ReleaseDevices();
    static void Update();
    // Forgets the previous frame, so nothing reads as pressed or released in the next one.
    static void ClearPrevious();

    static bool IsKeyDown(int key) { return (CurrentKeys[key & 0xff] & 0x80) != 0; }
    static bool WasKeyPressed(int key) { return PreviousKeys[key & 0xff] == 0 && IsKeyDown(key); }
    static bool WasKeyReleased(int key) { return PreviousKeys[key & 0xff] != 0 && !IsKeyDown(key); }
    // Buttons 0 left, 1 right, 2 middle.
    static bool IsButtonDown(int button) { return (CurrentButtons[button % 3] & 0x80) != 0; }
    static bool WasButtonPressed(int button) { return PreviousButtons[button % 3] == 0 && IsButtonDown(button); }
    static bool WasButtonReleased(int button) { return PreviousButtons[button % 3] != 0 && !IsButtonDown(button); }

    // Shows or hides the system cursor, calling the system only when CursorShown differs.
    static void SetCursorShown(bool shown);

    static uint8_t CurrentKeys[256];
    static uint8_t PreviousKeys[256];
    static uint8_t CurrentButtons[4];
    static uint8_t PreviousButtons[3];
    // Mouse movement counts since the previous frame; the wheel in units of 120 per notch.
    static int32_t MouseDeltaX;
    static int32_t MouseDeltaY;
    static int32_t MouseDeltaWheel;
    // The cursor in window client pixels and in game-resolution pixels (the DisplaySettings size),
    // origin top left, y down, not clamped: outside the window they lie outside the game area.
    // While the window has no client area (minimised) the game position keeps its last value.
    static float MouseX;
    static float MouseY;
    static float GameMouseX;
    static float GameMouseY;
    // Whether the system cursor is shown; code that shows or hides it keeps this flag.
    static bool CursorShown;
    // Set while the game plays on the mouse's own motion (the free-aim view). While it is set,
    // the window has the focus and nothing needs the pointer, the cursor is kept inside the
    // window, and with the system cursor hidden the mouse is held: its movement goes on at the
    // window's and the screen's edges. Applied by the next Update; cleared at every scene load.
    static bool CursorLock;
    // Set by the engine each frame while a pause or an open menu needs the pointer: the lock
    // then gives it back.
    static bool PointerWanted;
    // Whether the lock and the hold are in force now.
    static bool CursorLockInForce() { return CursorLockApplied; }
    static bool MouseHeld() { return MouseHoldApplied; }

private:
    static std::unique_ptr<platform::InputDevices> Devices;
    static bool CursorLockApplied;
    static bool MouseHoldApplied;
};
