#pragma once
// Opening the game's data files. Paths are written Windows-style in the game and its scene files
// ("Assets\Textures\notexture.dds"); they are resolved here: backslashes become slashes and, where
// the exact name is missing, a name that differs only in case is used, as it would be on Windows.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// The path as it exists on disk, or the slash-converted path when nothing matches. A file that
// does not exist yet keeps its name inside the folders found on disk, so it can be created there.
std::string ResolvePath(std::string_view path);

// fopen on the resolved path; null when it cannot be opened.
std::FILE* OpenDataFile(std::string_view path, const char* mode);

bool FileExists(std::string_view path);

// Whole file; text files have every CR LF turned into LF.
bool ReadBinaryFile(std::string_view path, std::vector<uint8_t>& out);
bool ReadTextFile(std::string_view path, std::string& out);

// The text without the UTF-8 byte-order mark some editors put at its start.
std::string_view SkipByteOrderMark(std::string_view text);

// Writes the data to a temporary file beside the path and renames it over the path only when
// every byte was written, so a failed write never damages the old file.
bool WriteFileAtomically(std::string_view path, const std::string& data);

}  // namespace platform
