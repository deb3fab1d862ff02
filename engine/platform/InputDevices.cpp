/*
 * Fills DirectInput-style keyboard and mouse states either from SDL or from values a test has set.
 * CreateInputDevices picks the source by whether the window host has a native handle. The SDL
 * readers look at state SDL has already gathered, so events must be pumped before a read.
 */
#include "engine/platform/InputDevices.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/ScanCodes.h"
#include "engine/platform/WindowHost.h"

namespace platform
{

bool NullInputDevices::ReadKeyboard(uint8_t keys[256])
{
    std::memcpy(keys, Keys, 256);
    return true;
}

bool NullInputDevices::ReadMouse(MouseState& state)
{
    state = Mouse;
    // Movement is handed out once, like SDL's relative state, while the buttons stay as set.
    Mouse.DeltaX = Mouse.DeltaY = Mouse.DeltaWheel = 0;
    return true;
}

namespace
{

// SDL keeps the keyboard state up to date as the window host pumps events.
class SdlInputDevices : public InputDevices
{
public:
    // SDL is not started here; its video subsystem must be up already.
    bool Create() override { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
    int Acquire() override { return 0; }
    void Release() override {}

    bool ReadKeyboard(uint8_t keys[256]) override
    {
        std::memset(keys, 0, 256);
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int sc = 0; sc < count; ++sc)
        {
            if (!state[sc])
                continue;
            int dik = SdlScancodeToDik(sc);
            // Scancodes without a DirectInput code come back as 0 and are dropped.
            if (dik > 0 && dik < 256)
                keys[dik] = 0x80;
        }
        return true;
    }

    bool ReadMouse(MouseState& state) override
    {
        state = MouseState{};
        // The movement counts from the previous call, so an extra read takes it away from the next
        // one.
        Uint32 buttons = SDL_GetRelativeMouseState(&state.DeltaX, &state.DeltaY);
        state.Buttons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
        state.Buttons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
        state.Buttons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
        return true;
    }
};

}  // namespace

std::unique_ptr<InputDevices> CreateSdlInputDevices(WindowHost&)
{
    return std::make_unique<SdlInputDevices>();
}

}  // namespace platform

namespace platform
{

std::unique_ptr<InputDevices> CreateInputDevices(WindowHost& host)
{
    if (host.NativeHandle())
        return CreateSdlInputDevices(host);
    return std::make_unique<NullInputDevices>();
}

}  // namespace platform
