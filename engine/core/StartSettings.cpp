/*
 * Reads the start settings from a binary file: four 32-bit integers, of which the first two are
 * width and height and the last is the length of the scene name that follows.
 */
#include "engine/core/StartSettings.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/FileSystem.h"

namespace
{

bool ReadInt32(std::FILE* f, int32_t& value)
{
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4)
        return false;
    // The lowest byte comes first, whatever the machine's own order: 20 03 00 00 (hex) gives 800.
    value = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

}  // namespace

bool ReadStartSettingsFile(const std::string& path, StartSettings& settings)
{
    std::FILE* f = platform::OpenDataFile(path, "rb");
    if (!f)
        return false;
    int32_t unused = 0, n = 0;
    // The limit of 255 keeps the name within the buffer. A failed read ends the chain, and the
    // values read so far stay in settings.
    if (ReadInt32(f, settings.Width) && ReadInt32(f, settings.Height) && ReadInt32(f, unused) && ReadInt32(f, n) &&
        n > 0 && n <= 255)
    {
        char name[256] = {};
        size_t got = std::fread(name, 1, static_cast<size_t>(n), f);
        // The text ends at the first zero byte or at the bytes really read, so "level1" gives
        // "Assets\Scenes\level1.scn".
        std::string text(name, strnlen(name, got));
        if (!text.empty())
            settings.FirstScene = "Assets\\Scenes\\" + text + ".scn";
    }
    std::fclose(f);
    return true;
}
