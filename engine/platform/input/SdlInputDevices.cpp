// Keyboard and mouse of the SDL window host's window. SDL keeps the key and button states up to
// date while the window host pumps its events; an event watch counts the wheel, which has no such
// state, and remembers every key and button that went down since the last read. A tap that goes
// down and up between two reads (a long frame, or a message pump that drains both events before
// the frame) so still reads as down once, and is pressed and released like any other.
//
// The cursor is asked of the X server itself. SDL's global mouse state is refreshed only by the
// device's raw motion, so a pointer placed at once (a warp, a tablet, a remote desktop) would
// read where it was before; and in the frame of a press the cursor reads where the press landed,
// so a click acts on what lay under the pointer then, not where it went on to in the same frame.

#include <SDL.h>

#include <cstring>

#include "engine/platform/input/InputDevices.h"
#include "engine/platform/input/ScanCodes.h"
#include "engine/platform/window/WindowHost.h"

// Last: they bring Xlib, whose macros would otherwise rename words in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform
{

namespace
{

class SdlInputDevices final : public InputDevices
{
public:
    explicit SdlInputDevices(WindowHost& host) : host_(host) {}
    ~SdlInputDevices() override { Release(); }

    bool Create() override
    {
        window_ = static_cast<SDL_Window*>(host_.NativeHandle());
        if (!window_ || SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return false;
        if (!watching_)
            SDL_AddEventWatch(&SdlInputDevices::Watch, this);
        watching_ = true;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
        {
            display_ = info.info.x11.display;
            xwindow_ = info.info.x11.window;
        }
        SDL_GetRelativeMouseState(nullptr, nullptr);
        AcquireKeyboard();
        AcquireMouse();
        return true;
    }

    // SDL reads the devices whenever the window has the focus; there is nothing to take.
    bool AcquireKeyboard() override { return HasFocus(); }
    bool AcquireMouse() override { return HasFocus(); }

    void Release() override
    {
        if (watching_)
            SDL_DelEventWatch(&SdlInputDevices::Watch, this);
        watching_ = false;
        HoldMouse(false);
        window_ = nullptr;
        display_ = nullptr;
        xwindow_ = 0;
    }

    DeviceRead ReadKeyboard(uint8_t keys[256]) override
    {
        if (!window_)
            return DeviceRead::Failed;
        if (!HasFocus())
        {
            std::memset(downSinceRead_, 0, sizeof downSinceRead_);
            return DeviceRead::Lost;
        }
        std::memcpy(keys, downSinceRead_, 256);
        std::memset(downSinceRead_, 0, sizeof downSinceRead_);
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int sc = 0; sc < count; ++sc)
        {
            if (!state[sc])
                continue;
            const int dik = SdlScancodeToDik(sc);
            if (dik > 0)
                keys[dik] = 0x80;
        }
        return DeviceRead::Ok;
    }

    DeviceRead ReadMouse(MouseState& state) override
    {
        if (!window_)
            return DeviceRead::Failed;
        // The movement made while away is not the game's.
        int dx = 0;
        int dy = 0;
        const Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
        const int32_t wheel = wheel_;
        const Uint32 downSinceRead = buttonsDownSinceRead_;
        wheel_ = 0;
        buttonsDownSinceRead_ = 0;
        if (!HasFocus())
            return DeviceRead::Lost;
        state = MouseState{};
        state.DeltaX = dx;
        state.DeltaY = dy;
        state.DeltaWheel = wheel;
        const Uint32 down = buttons | downSinceRead;
        state.Buttons[0] = (down & SDL_BUTTON_LMASK) ? 0x80 : 0;
        state.Buttons[1] = (down & SDL_BUTTON_RMASK) ? 0x80 : 0;
        state.Buttons[2] = (down & SDL_BUTTON_MMASK) ? 0x80 : 0;
        state.Buttons[3] = (down & SDL_BUTTON_X1MASK) ? 0x80 : 0;
        return DeviceRead::Ok;
    }

    void ReadCursor(int& x, int& y, int& clientWidth, int& clientHeight) override
    {
        host_.GetClientSize(clientWidth, clientHeight);
        if (pressSeen_)
        {
            pressSeen_ = false;
            x = pressX_;
            y = pressY_;
            return;
        }
        // The position keeps counting outside the window, as the game's scaling expects.
        if (QueryPointer(x, y))
            return;
        if (window_ && SDL_GetMouseFocus() == window_)
        {
            SDL_GetMouseState(&x, &y);
            return;
        }
        int gx = 0;
        int gy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        int wx = 0;
        int wy = 0;
        if (window_)
            SDL_GetWindowPosition(window_, &wx, &wy);
        x = gx - wx;
        y = gy - wy;
    }

    void ConfineCursor(bool confine) override { host_.ConfineCursor(confine); }
    void ShowCursor(bool visible) override { host_.ShowCursor(visible); }

    void HoldMouse(bool hold) override
    {
        if (hold == held_ || (hold && !window_))
            return;
        held_ = hold;
        SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE);
        // The motion made before the switch belongs to the other mode.
        SDL_GetRelativeMouseState(nullptr, nullptr);
    }

private:
    static int Watch(void* self, SDL_Event* e)
    {
        auto* devices = static_cast<SdlInputDevices*>(self);
        switch (e->type)
        {
        case SDL_MOUSEWHEEL:
        {
            const int steps = e->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e->wheel.y : e->wheel.y;
            devices->wheel_ += steps * 120;
            break;
        }
        case SDL_KEYDOWN:
            if (const int dik = SdlScancodeToDik(e->key.keysym.scancode))
                devices->downSinceRead_[dik] = 0x80;
            break;
        case SDL_MOUSEBUTTONDOWN:
            devices->buttonsDownSinceRead_ |= SDL_BUTTON(e->button.button);
            // While the mouse is held SDL counts its own position from the raw motion; the
            // pointer's real place is asked of the server then.
            if (!devices->pressSeen_ && !devices->held_ && devices->window_ &&
                e->button.windowID == SDL_GetWindowID(devices->window_))
            {
                devices->pressSeen_ = true;
                devices->pressX_ = e->button.x;
                devices->pressY_ = e->button.y;
            }
            break;
        default:
            break;
        }
        return 0;
    }

    bool HasFocus() const { return window_ && SDL_GetKeyboardFocus() == window_; }

    // The pointer relative to the window's client area, from the X server; false off X11 or
    // while the pointer is on another screen.
    bool QueryPointer(int& x, int& y) const
    {
        if (!display_ || !xwindow_)
            return false;
        ::Window root = 0;
        ::Window child = 0;
        int rootX = 0;
        int rootY = 0;
        unsigned int mask = 0;
        return XQueryPointer(display_, xwindow_, &root, &child, &rootX, &rootY, &x, &y, &mask) == True;
    }

    WindowHost& host_;
    SDL_Window* window_ = nullptr;
    Display* display_ = nullptr;
    ::Window xwindow_ = 0;
    bool watching_ = false;
    bool held_ = false;
    bool pressSeen_ = false;
    int pressX_ = 0;
    int pressY_ = 0;
    int32_t wheel_ = 0;
    uint8_t downSinceRead_[256] = {};
    Uint32 buttonsDownSinceRead_ = 0;
};

}  // namespace

std::unique_ptr<InputDevices> CreateSdlInputDevices(WindowHost& host)
{
    return std::make_unique<SdlInputDevices>(host);
}

}  // namespace platform
