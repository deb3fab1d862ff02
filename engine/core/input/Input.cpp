/*
 * Update copies the current states to the previous ones, reads the keyboard, mouse and cursor
 * through the platform devices, then brings the cursor lock and hold in line with what the game
 * asks for. Init has to hand over the devices first; without them Update reports every key and
 * button up. CursorLockApplied and MouseHoldApplied remember what the devices were last told, so
 * Update calls them on a change only and ReleaseDevices knows what to undo.
 */
#include "engine/core/input/Input.h"

#include <cstring>

#include "engine/core/settings/DisplaySettings.h"
#include "engine/platform/input/InputDevices.h"

uint8_t Input::CurrentKeys[256] = {};
uint8_t Input::PreviousKeys[256] = {};
uint8_t Input::CurrentButtons[4] = {};
uint8_t Input::PreviousButtons[3] = {};
int32_t Input::MouseDeltaX = 0;
int32_t Input::MouseDeltaY = 0;
int32_t Input::MouseDeltaWheel = 0;
float Input::MouseX = 0.0f;
float Input::MouseY = 0.0f;
float Input::GameMouseX = 0.0f;
float Input::GameMouseY = 0.0f;
bool Input::CursorShown = true;
bool Input::CursorLock = false;
bool Input::PointerWanted = false;
bool Input::CursorLockApplied = false;
bool Input::MouseHoldApplied = false;
std::unique_ptr<platform::InputDevices> Input::Devices;

namespace
{

// PreviousButtons is left alone, so a button held in the previous frame still reads as released.
void ClearMouse()
{
    std::memset(Input::CurrentButtons, 0, sizeof Input::CurrentButtons);
    Input::MouseDeltaX = Input::MouseDeltaY = Input::MouseDeltaWheel = 0;
}

}  // namespace

bool Input::Init(std::unique_ptr<platform::InputDevices> devices)
{
    std::memset(PreviousKeys, 0, sizeof PreviousKeys);
    std::memset(CurrentKeys, 0, sizeof CurrentKeys);
    std::memset(PreviousButtons, 0, sizeof PreviousButtons);
    ClearMouse();
    CursorLockApplied = false;
    MouseHoldApplied = false;
    Devices = std::move(devices);
    if (!Devices || !Devices->Create())
    {
        Devices.reset();
        return false;
    }
    return true;
}

int Input::AcquireDevices()
{
    return Devices ? Devices->Acquire() : 3;
}

void Input::ReleaseDevices()
{
    if (Devices)
    {
        // The hold and the confinement are undone while the devices can still be called, the hold
        // first.
        if (MouseHoldApplied)
            Devices->HoldMouse(false);
        if (CursorLockApplied)
            Devices->ConfineCursor(false);
        Devices->Release();
    }
    Devices.reset();
    CursorLockApplied = false;
    MouseHoldApplied = false;
}

void Input::Update()
{
    // This has to come before the reads: a key held at 0x80 when the focus goes is saved here,
    // then cleared below, and so reads as released for one frame.
    std::memcpy(PreviousKeys, CurrentKeys, sizeof PreviousKeys);
    std::memcpy(PreviousButtons, CurrentButtons, sizeof PreviousButtons);
    if (!Devices)
    {
        std::memset(CurrentKeys, 0, sizeof CurrentKeys);
        ClearMouse();
        return;
    }

    const platform::DeviceRead keys = Devices->ReadKeyboard(CurrentKeys);
    if (keys != platform::DeviceRead::Ok)
    {
        std::memset(CurrentKeys, 0, sizeof CurrentKeys);
        ClearMouse();
        // A keyboard acquired here is read by the next Update; this frame keeps the cleared keys.
        if (keys == platform::DeviceRead::Lost)
            Devices->AcquireKeyboard();
    }
    // The mouse is read only when the keyboard read went on.
    if (keys != platform::DeviceRead::Failed)
    {
        platform::MouseState mouse;
        platform::DeviceRead m = Devices->ReadMouse(mouse);
        if (m == platform::DeviceRead::Ok)
        {
            std::memcpy(CurrentButtons, mouse.Buttons, sizeof CurrentButtons);
            MouseDeltaX = mouse.DeltaX;
            MouseDeltaY = mouse.DeltaY;
            MouseDeltaWheel = mouse.DeltaWheel;
        }
        else
        {
            ClearMouse();
            if (m == platform::DeviceRead::Lost)
                Devices->AcquireMouse();
        }
    }

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Devices->ReadCursor(x, y, width, height);
    MouseX = static_cast<float>(x);
    MouseY = static_cast<float>(y);
    // A minimised window has no client area; the game position keeps its last value then.
    if (width > 0 && height > 0)
    {
        // With a game width of 1920 and a client width of 1280, a cursor at 640 gives 640 * 1920 /
        // 1280 = 960.
        GameMouseX = MouseX * static_cast<float>(DisplaySettings::Width) / static_cast<float>(width);
        GameMouseY = MouseY * static_cast<float>(DisplaySettings::Height) / static_cast<float>(height);
    }

    // Without the focus the pointer is the system's; a pause or a menu needs it to click.
    const bool lock = CursorLock && !PointerWanted && keys == platform::DeviceRead::Ok;
    // A hold implies a lock. The steps below therefore end a hold before the lock changes and
    // start one after it, so the mouse is held only within a confinement.
    const bool hold = lock && !CursorShown;
    if (!hold && MouseHoldApplied)
    {
        Devices->HoldMouse(false);
        MouseHoldApplied = false;
    }
    if (lock != CursorLockApplied)
    {
        Devices->ConfineCursor(lock);
        CursorLockApplied = lock;
    }
    if (hold && !MouseHoldApplied)
    {
        Devices->HoldMouse(true);
        MouseHoldApplied = true;
    }
}

void Input::ClearPrevious()
{
    std::memset(PreviousKeys, 0, sizeof PreviousKeys);
    std::memset(PreviousButtons, 0, sizeof PreviousButtons);
}

void Input::SetCursorShown(bool shown)
{
    if (shown == CursorShown)
        return;
    // Kept even without devices, since Update decides the hold by it.
    CursorShown = shown;
    if (Devices)
        Devices->ShowCursor(shown);
}
