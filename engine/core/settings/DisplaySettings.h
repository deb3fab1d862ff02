#pragma once
// The game resolution and the full-screen state last set. The renderer, the GUI, the fonts,
// the menus and the mouse scaling read it.

#include <cstdint>

struct DisplaySettings
{
    static int32_t Width;
    static int32_t Height;
    static float Aspect;
    static uint8_t FullScreen;
};

// The name the game code of some subsystems uses for the same two numbers.
struct GameResolution
{
    static int32_t& Width() { return DisplaySettings::Width; }
    static int32_t& Height() { return DisplaySettings::Height; }
};
