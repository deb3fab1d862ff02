#pragma once
// SDL scancodes to DirectInput keyboard codes (the codes the game's key tests and scene fields
// use). One table serves both directions.

namespace platform
{

// DirectInput code of an SDL scancode, 0 when the key has none.
int SdlScancodeToDik(int sdlScancode);
// The SDL scancode of a DirectInput code, 0 when no key has it.
int DikToSdlScancode(int dik);

}  // namespace platform
