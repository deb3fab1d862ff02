/*
 * Chooses the input back end and implements the scripted one, whose reads copy out public fields
 * set beforehand. Missing focus overrides any scripted result, and a read that is not Ok leaves
 * the caller's output untouched.
 */
#include "engine/platform/input/InputDevices.h"

#include <cstring>

#include "engine/platform/window/WindowHost.h"

namespace platform
{

int InputDevices::Acquire()
{
    int failed = 0;
    // Both devices are tried even when the keyboard fails, so losing both gives 3.
    if (!AcquireKeyboard())
        failed |= 1;
    if (!AcquireMouse())
        failed |= 2;
    return failed;
}

bool NullInputDevices::AcquireKeyboard()
{
    ++KeyboardAcquires;
    return Focused;
}

bool NullInputDevices::AcquireMouse()
{
    ++MouseAcquires;
    return Focused;
}

DeviceRead NullInputDevices::ReadKeyboard(uint8_t keys[256])
{
    if (!Focused)
        return DeviceRead::Lost;
    if (KeyboardResult != DeviceRead::Ok)
        return KeyboardResult;
    std::memcpy(keys, Keys, 256);
    return DeviceRead::Ok;
}

DeviceRead NullInputDevices::ReadMouse(MouseState& state)
{
    if (!Focused)
        return DeviceRead::Lost;
    if (MouseResult != DeviceRead::Ok)
        return MouseResult;
    state = Mouse;
    // Movement is handed out once, while buttons stay as set. A Lost or failed read returns
    // earlier and keeps the movement for the next good one.
    Mouse.DeltaX = Mouse.DeltaY = Mouse.DeltaWheel = 0;
    return DeviceRead::Ok;
}

void NullInputDevices::ReadCursor(int& x, int& y, int& clientWidth, int& clientHeight)
{
    x = CursorX;
    y = CursorY;
    clientWidth = ClientWidth;
    clientHeight = ClientHeight;
}

namespace
{
std::unique_ptr<InputDevices> (*gInputDevicesFactory)() = nullptr;
}

void SetInputDevicesFactory(std::unique_ptr<InputDevices> (*factory)())
{
    gInputDevicesFactory = factory;
}

std::unique_ptr<InputDevices> CreateInputDevices(WindowHost& host)
{
    // An installed factory wins even when the host has a window.
    if (gInputDevicesFactory)
        return gInputDevicesFactory();
    if (host.NativeHandle())
        return CreateSdlInputDevices(host);
    return std::make_unique<NullInputDevices>();
}

}  // namespace platform
