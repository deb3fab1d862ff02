#pragma once
// The two text files of the ending: the credits list (picture names separated by white space)
// and the lyrics (one "<seconds><text>" entry a line). Both are named by scene fields, so a path
// is opened only when it stays below the working folder.

#include <string>
#include <string_view>
#include <vector>

namespace ending
{

// The whole file, or false: a path that is empty, absolute, has a drive letter or steps through
// "." or ".." is refused with a line naming the reader, like a file that cannot be read.
bool ReadEndingFile(const std::string& path, const char* reader, std::string& out);

// Every white-space separated word, in order (repeated names included).
std::vector<std::string> ParseCreditsList(std::string_view text);

struct LyricLine
{
    float HoldSeconds = 0.0f;
    std::string Text; // what follows the number on its line, its leading blanks kept
};

inline constexpr size_t MaxLyricText = 255;

// The entries up to the first whose number is 0, or up to a number that ends the file. A line
// that does not start with a number is skipped with a line on standard output; text past
// MaxLyricText characters is cut off.
std::vector<LyricLine> ParseLyrics(std::string_view text);

} // namespace ending
