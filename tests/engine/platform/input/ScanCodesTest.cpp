// The SDL scancode table: every key the game can name reaches it with its DirectInput code.

#include <gtest/gtest.h>

#include "engine/core/input/KeyNames.h"
#include "engine/platform/input/ScanCodes.h"

namespace
{

// Goes from DirectInput code to SDL key and back. A named key without an SDL key gives 0, and two
// codes sharing one SDL key would fail on the way back.
TEST(ScanCodes, EveryNamedKeyHasAnSdlKeyThatMapsBackToIt)
{
    int count = 0;
    const KeyNameEntry* table = KeyNameTable(count);
    for (int i = 0; i < count; ++i)
    {
        const int sdl = platform::DikToSdlScancode(table[i].Code);
        EXPECT_NE(sdl, 0) << table[i].Name;
        EXPECT_EQ(platform::SdlScancodeToDik(sdl), table[i].Code) << table[i].Name;
    }
}

// Fixed pairs catch what the round trip cannot: two entries swapped with each other still map back
// to themselves.
TEST(ScanCodes, TheGamesOwnKeysMapToTheirDirectInputCodes)
{
    // SDL scancodes are USB usage ids, stable across SDL versions.
    struct Case
    {
        int sdl;
        int dik;
        const char* key;
    };
    // Extended keys have 0x80 added to the base code: right Ctrl is 0x1D + 0x80 = 0x9D.
    const Case cases[] = {
        {26, 0x11, "W"},       {4, 0x1E, "A"},      {22, 0x1F, "S"},     {7, 0x20, "D"},
        {44, 0x39, "Space"},   {43, 0x0F, "Tab"},   {40, 0x1C, "Enter"}, {41, 0x01, "Escape"},
        {59, 0x3C, "F2"},      {20, 0x10, "Q"},     {88, 0x9C, "keypad Enter"},
        {228, 0x9D, "right Ctrl"}, {230, 0xB8, "right Alt"}, {82, 0xC8, "Up"}, {76, 0xD3, "Delete"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SdlScancodeToDik(c.sdl), c.dik) << c.key;
}

TEST(ScanCodes, UnmappedAndOutOfRangeKeysGoNowhereAndNothingReadsAsTheNoKeyCode)
{
    // 511 is the last index of SDL's 512 scancodes and 512 the first beyond it; both must give 0,
    // as must a negative one.
    for (int sdl : {0, 1, 2, 3, 102 /* power */, 511, 512, -1, 100000})
        EXPECT_EQ(platform::SdlScancodeToDik(sdl), 0) << sdl;
    for (int sdl = 0; sdl < 512; ++sdl)
        EXPECT_NE(platform::SdlScancodeToDik(sdl), kNoScanCode) << sdl;
    EXPECT_EQ(platform::DikToSdlScancode(kNoScanCode), 0);
}

}  // namespace
