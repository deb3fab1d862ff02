/*
 * Opens, reads and writes files named by paths that may use backslashes or the wrong letter case
 * on a case-sensitive file system. The public functions pass their path through ResolvePath, which
 * turns it into the name on disk, and then work on that name with stdio. Text reading is built on
 * binary reading, and writing goes through a temporary file.
 */
#include "engine/platform/FileSystem.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace platform
{

namespace
{

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring case, or empty.
std::string FindCaseInsensitive(const std::string& dir, const std::string& name)
{
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (dirent* e = ::readdir(d))
    {
        if (::strcasecmp(e->d_name, name.c_str()) == 0)
        {
            // The name is copied out because the entry belongs to the directory stream and is gone
            // after closedir.
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

// Returns the path with its slashes converted if it exists as spelled or if some component has no
// match, so a file still to be created keeps its given name.
std::string ResolvePath(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    if (p.empty() || Exists(p))
        return p;

    // Walk the components, fixing the case of each one that is missing.
    std::string built;
    size_t pos = 0;
    if (p[0] == '/')
    {
        built = "/";
        pos = 1;
    }
    while (pos <= p.size())
    {
        size_t next = p.find('/', pos);
        if (next == std::string::npos)
            next = p.size();
        std::string part = p.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty())
            continue;
        const std::string& dir = built;
        std::string prefix = dir.empty() ? "" : (dir.back() == '/' ? dir : dir + "/");
        std::string candidate = prefix + part;
        if (!Exists(candidate) && part != "." && part != "..")
        {
            std::string match = FindCaseInsensitive(dir.empty() ? "." : dir, part);
            if (match.empty())
                return p;
            candidate = prefix + match;
        }
        built = candidate;
    }
    return built;
}

std::FILE* OpenDataFile(std::string_view path, const char* mode)
{
    std::string resolved = ResolvePath(path);
    if (resolved.empty())
        return nullptr;
    return std::fopen(resolved.c_str(), mode);
}

bool FileExists(std::string_view path)
{
    return Exists(ResolvePath(path));
}

bool ReadBinaryFile(std::string_view path, std::vector<uint8_t>& out)
{
    out.clear();
    std::FILE* f = OpenDataFile(path, "rb");
    if (!f)
        return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error. After an error out keeps the bytes read so
    // far.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool ReadTextFile(std::string_view path, std::string& out)
{
    out.clear();
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(path, bytes))
        return false;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        // Drops the carriage return of a CR LF pair; one standing alone is kept.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out.push_back(static_cast<char>(bytes[i]));
    }
    return true;
}

bool WriteFileAtomically(std::string_view path, const std::string& data)
{
    std::string target = ResolvePath(path);
    if (target.empty())
        return false;
    // The temporary file sits beside the target so that rename stays within one file system and
    // replaces the target in one step.
    std::string temp = target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Each call stands before "&& ok" so that it runs after an earlier failure too, as fclose
    // must. fsync comes before the rename so that the target's name does not point at data still
    // missing from the disk.
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0)
    {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
