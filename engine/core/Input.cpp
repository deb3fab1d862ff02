/*
 * Keeps two snapshots of the keyboard and mouse buttons, so that a press or release shows as a
 * difference between them. Init takes ownership of the devices, and Update turns the current
 * states into the previous ones before it reads new ones.
 */
#include "engine/core/Input.h"

#include <cstring>

#include "engine/platform/InputDevices.h"

uint8_t Input::CurrentKeys[256] = {};
uint8_t Input::PreviousKeys[256] = {};
uint8_t Input::CurrentButtons[4] = {};
uint8_t Input::PreviousButtons[3] = {};
std::unique_ptr<platform::InputDevices> Input::Devices;

bool Input::Init(std::unique_ptr<platform::InputDevices> devices)
{
    std::memset(PreviousKeys, 0, sizeof PreviousKeys);
    std::memset(CurrentKeys, 0, sizeof CurrentKeys);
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
        Devices->Release();
    Devices.reset();
}

void Input::Update()
{
    std::memcpy(PreviousKeys, CurrentKeys, sizeof PreviousKeys);
    // Three of the four button bytes are kept: the smaller array sets the size, so the copy cannot
    // run past it.
    std::memcpy(PreviousButtons, CurrentButtons, sizeof PreviousButtons);
    if (!Devices || !Devices->ReadKeyboard(CurrentKeys))
    {
        // Without a keyboard reading everything counts as up, so a key held in the last frame
        // (0x80) now reads as released.
        std::memset(CurrentKeys, 0, sizeof CurrentKeys);
        std::memset(CurrentButtons, 0, sizeof CurrentButtons);
        return;
    }
    platform::MouseState mouse;
    if (Devices->ReadMouse(mouse))
        std::memcpy(CurrentButtons, mouse.Buttons, sizeof CurrentButtons);
    else
        std::memset(CurrentButtons, 0, sizeof CurrentButtons);
}

void Input::ClearPrevious()
{
    std::memset(PreviousKeys, 0, sizeof PreviousKeys);
    std::memset(PreviousButtons, 0, sizeof PreviousButtons);
}
