/*
 * Loads the ending's text files and splits them into picture names or timed lyric lines. Reading
 * and parsing are separate: the parsers work on any text and do not open files.
 */
#include "game/front/ending/EndingFiles.h"

#include "engine/core/scene/FieldText.h"
#include "engine/platform/system/FileSystem.h"

#include <cstdio>
#include <locale>
#include <sstream>

namespace ending
{

bool ReadEndingFile(const std::string& path, const char* reader, std::string& out)
{
    out.clear();
    // An empty path fails without printing anything, unlike the two failures below.
    if (path.empty())
        return false;
    if (!FieldText::IsSafeAssetName(path))
    {
        std::printf("%s: refused the file \"%s\": it must lie below the game folder\n", reader, path.c_str());
        return false;
    }
    if (!platform::ReadTextFile(path, out))
    {
        std::printf("%s: cannot read \"%s\"\n", reader, path.c_str());
        out.clear();
        return false;
    }
    // A new string is built before the assignment because the stripped text may be a view into out
    // itself.
    out = std::string(platform::SkipByteOrderMark(out));
    return true;
}

std::vector<std::string> ParseCreditsList(std::string_view text)
{
    std::vector<std::string> names;
    std::istringstream in{std::string(text)};
    // The classic locale keeps the decimal sign a point, whatever the program's locale;
    // ParseLyrics needs this for its numbers.
    in.imbue(std::locale::classic());
    std::string word;
    while (in >> word)
        names.push_back(word);
    return names;
}

std::vector<LyricLine> ParseLyrics(std::string_view text)
{
    std::vector<LyricLine> lines;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    for (;;)
    {
        float hold = 0.0f;
        if (!(in >> hold))
        {
            if (in.eof())
                break;
            // Not a number: that line goes, the rest is still shown.
            in.clear();
            std::string skipped;
            std::getline(in, skipped);
            std::printf("EndingSongLyrics: skipped a line that does not start with a number: \"%s\"\n",
                        skipped.substr(0, 60).c_str());
            continue;
        }
        // A number that touches the end of the text has no line after it and adds no entry.
        if (hold == 0.0f || in.eof())
            break;
        std::string rest;
        std::getline(in, rest);
        // Files with CR LF line ends would otherwise keep the CR in the text.
        if (!rest.empty() && rest.back() == '\r')
            rest.pop_back();
        if (rest.size() > MaxLyricText)
            rest.resize(MaxLyricText);
        lines.push_back({hold, rest});
    }
    return lines;
}

} // namespace ending
