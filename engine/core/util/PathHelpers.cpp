/*
 * Splits path texts at their last separator and swaps extensions, working on characters alone
 * without touching the disk. LastSeparator gives the split point, and npos from it means a bare
 * file name.
 */
#include "engine/core/util/PathHelpers.h"

#include <cstring>

namespace
{
size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}
} // namespace

std::string PathFileName(const char* path, int length)
{
    if (!path)
        return std::string();
    // Any negative length, not just -1, measures the text up to its zero.
    const size_t size = length < 0 ? std::strlen(path) : static_cast<size_t>(length);
    return PathFileName(std::string(path, size));
}

std::string PathFileName(const std::string& path)
{
    const size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string PathDirectory(const std::string& path)
{
    const size_t separator = LastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string PathReplaceExtension(const std::string& path, const std::string& extension)
{
    const size_t separator = LastSeparator(path);
    const size_t dot = path.find_last_of('.');
    // In "a.b/c" the dot at 1 lies before the separator at 3, so it belongs to the directory.
    const bool dotInName = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    if (dotInName)
        return path.substr(0, dot + 1) + extension;
    return path + "." + extension;
}
