/*
 * Maps a fixed set of SDL scancodes to DirectInput codes in one switch; a scancode without a case
 * gives 0, which the keyboard reader takes as no key.
 */
#include "engine/platform/ScanCodes.h"

#include <SDL.h>

namespace platform
{

int SdlScancodeToDik(int sdlScancode)
{
    switch (sdlScancode)
    {
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_W: return 0x11;
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_A: return 0x1E;
    case SDL_SCANCODE_S: return 0x1F;
    case SDL_SCANCODE_D: return 0x20;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_F2: return 0x3C;
    default: return 0;
    }
}

}  // namespace platform
