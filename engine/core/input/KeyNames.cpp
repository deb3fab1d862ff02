/*
 * One table of name and code pairs serves the lookups in both directions, each a linear scan that
 * stops at the first match. Names are upper-cased before the comparison, and a character goes
 * through the name lookup as a string of length one. No entry has the code kNoScanCode, so a
 * failed lookup cannot be mistaken for a key.
 */
#include "engine/core/input/KeyNames.h"

#include <string>

namespace
{

// Names here must be in upper case, or the upper-cased input would not match them. Names and codes
// are each unique, so the order of entries does not affect a result.
constexpr KeyNameEntry kKeys[] = {
    {"0", 11}, {"1", 2}, {"2", 3}, {"3", 4}, {"4", 5}, {"5", 6}, {"6", 7}, {"7", 8}, {"8", 9}, {"9", 10},
    {"-", 12}, {"=", 13}, {"[", 26}, {"]", 27}, {";", 39}, {"'", 40}, {"\\", 43}, {",", 51}, {".", 52},
    {"/", 53},
    {"A", 30}, {"B", 48}, {"C", 46}, {"D", 32}, {"E", 18}, {"F", 33}, {"G", 34}, {"H", 35}, {"I", 23},
    {"J", 36}, {"K", 37}, {"L", 38}, {"M", 50}, {"N", 49}, {"O", 24}, {"P", 25}, {"Q", 16}, {"R", 19},
    {"S", 31}, {"T", 20}, {"U", 22}, {"V", 47}, {"W", 17}, {"X", 45}, {"Y", 21}, {"Z", 44},
    {"ESCAPE", 1}, {"BACKSPACE", 14}, {"TAB", 15}, {"ENTER", 28}, {"LEFTCTRL", 29}, {"GRAVE", 41},
    {"LEFTSHIFT", 42}, {"RIGHTSHIFT", 54}, {"NUMPAD_MULTIPLY", 55}, {"LEFTALT", 56}, {"SPACE", 57},
    {"CAPSLOCK", 58},
    {"F1", 59}, {"F2", 60}, {"F3", 61}, {"F4", 62}, {"F5", 63}, {"F6", 64}, {"F7", 65}, {"F8", 66},
    {"F9", 67}, {"F10", 68},
    {"NUMLOCK", 69}, {"SCROLLLOCK", 70}, {"NUMPAD_7", 71}, {"NUMPAD_8", 72}, {"NUMPAD_9", 73},
    {"NUMPAD_MINUS", 74}, {"NUMPAD_4", 75}, {"NUMPAD_5", 76}, {"NUMPAD_6", 77}, {"NUMPAD_ADD", 78},
    {"NUMPAD_1", 79}, {"NUMPAD_2", 80}, {"NUMPAD_3", 81}, {"NUMPAD_0", 82}, {"NUMPAD_DECIMAL", 83},
    {"F11", 87}, {"F12", 88}, {"NUMPAD_ENTER", 156}, {"RIGHTCTRL", 157}, {"NUMPAD_COMMA", 179},
    {"NUMPAD_DIVIDE", 181}, {"SYSSQ", 183}, {"RIGHTALT", 184}, {"HOME", 199}, {"UP_ARROW", 200},
    {"PAGEUP", 201}, {"LEFT_ARROW", 203}, {"RIGHT_ARROW", 205}, {"END", 207}, {"DOWN_ARROW", 208},
    {"PAGEDOWN", 209}, {"INSERT", 210}, {"DELETE", 211}, {"LEFTWIN", 219}, {"RIGHTWIN", 220},
    {"APPMENU", 221},
};

}  // namespace

int KeyNameToScanCode(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const KeyNameEntry& k : kKeys)
        if (upper == k.Name)
            return k.Code;
    return kNoScanCode;
}

int CharToScanCode(char c)
{
    // The length is passed because a lone char has no terminator: 'q' becomes "Q" and gives 16.
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
        return KeyNameToScanCode(std::string_view(&c, 1));
    return kNoScanCode;
}

const char* ScanCodeToKeyName(int scanCode)
{
    for (const KeyNameEntry& k : kKeys)
        if (k.Code == scanCode)
            return k.Name;
    // Code 222 comes back as this text, and looking the text up gives 222 again.
    return "INVALID_KEYCODE";
}

const KeyNameEntry* KeyNameTable(int& count)
{
    count = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);
    return kKeys;
}
