#pragma once
// SDL scancodes to DirectInput keyboard codes (the codes the game's key tests use).

namespace platform
{

// DirectInput code of an SDL scancode, 0 when the key has none.
int SdlScancodeToDik(int sdlScancode);

}  // namespace platform
