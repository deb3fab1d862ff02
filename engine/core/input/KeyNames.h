#pragma once
// The names of keys as scene fields write them ("SPACE", "F1", "A", "NUMPAD_ENTER" ...), and the
// DirectInput scan codes they stand for. Code 222 means no key.

#include <string_view>

constexpr int kNoScanCode = 222;

// The name is upper-cased (ASCII letters only) and matched exactly; anything else gives 222.
int KeyNameToScanCode(std::string_view name);
// '0' to '9' and 'a' to 'z' give their key's code; any other character (upper case too) gives 222.
int CharToScanCode(char c);
// The name of a code of the table, "INVALID_KEYCODE" for any other code.
const char* ScanCodeToKeyName(int scanCode);

// The table itself, for tests and tools: count entries of {name, code}.
struct KeyNameEntry
{
    const char* Name;
    int Code;
};
const KeyNameEntry* KeyNameTable(int& count);
