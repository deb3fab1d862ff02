/*
 * Reads the binary start file and splits the result in two. ReadStartSettingsFile puts the raw
 * sizes and the scene path in the caller's settings, while ReadStartResolution lets only sizes
 * within range into the shared pending size. Reading stops at the first value cut short, and what
 * came before it still counts.
 */
#include "engine/core/settings/StartSettings.h"

#include <cstdio>
#include <cstring>

#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/scene/FieldText.h"
#include "engine/platform/system/FileSystem.h"

namespace
{

bool ReadInt32(std::FILE* f, int32_t& value)
{
    // Built from single bytes, so the host's byte order does not matter: 00 05 00 00 gives 1280.
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4)
        return false;
    value = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

constexpr int32_t MaxNameLength = 255;

}  // namespace

PendingWindowSize& StartWindowSize()
{
    static PendingWindowSize pending;
    return pending;
}

void ReadStartResolution(int32_t width, int32_t height, PendingWindowSize& pending)
{
    // With nothing pending and a display width of 1280, a file size of 5000 by 600 gives 1280 by
    // 600: the height brings in the display width, then the bad width is ignored.
    if (height >= StartHeightMin && height <= StartHeightMax)
    {
        pending.Height = height;
        if (pending.Width == 0)
            pending.Width = DisplaySettings::Width;
    }
    if (width >= StartWidthMin && width <= StartWidthMax)
    {
        pending.Width = width;
        if (pending.Height == 0)
            pending.Height = DisplaySettings::Height;
    }
}

std::string ReadStartSceneName(const char* bytes, size_t count)
{
    const std::string name(bytes, strnlen(bytes, count));
    // An empty name still makes a path; it fails to load like any missing scene.
    if (!name.empty() && !FieldText::IsSafeAssetName(name))
        return std::string();
    return "Assets\\Scenes\\" + name + ".scn";
}

bool ReadStartSettingsFile(const std::string& path, StartSettings& settings)
{
    std::FILE* f = platform::OpenDataFile(path, "rb");
    if (!f)
        return false;
    int32_t width = 0, height = 0, unused = 0, n = -1;
    const bool haveWidth = ReadInt32(f, width);
    const bool haveHeight = haveWidth && ReadInt32(f, height);
    const bool haveLength = haveHeight && ReadInt32(f, unused) && ReadInt32(f, n);
    if (haveWidth)
        settings.Width = width;
    if (haveHeight)
        settings.Height = height;
    // A missing value is passed as 0, which is below both minimums and so is ignored.
    ReadStartResolution(haveWidth ? width : 0, haveHeight ? height : 0, StartWindowSize());
    if (haveLength && n >= 0 && n <= MaxNameLength)
    {
        char name[MaxNameLength + 1] = {};
        // A name cut short leaves FirstScene as the caller had it.
        if (std::fread(name, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n))
            settings.FirstScene = ReadStartSceneName(name, static_cast<size_t>(n));
    }
    std::fclose(f);
    return true;
}
