/*
 * Turns game paths into names on disk and does whole-file reads and writes on the result. The
 * functions that open, test, read or write a file pass their path through ResolvePath first, so
 * callers may use backslashes or the wrong case. Failures come back as false or null, and the
 * descriptors and streams opened for whole-file work are closed before returning. Nothing is
 * cached between calls, so each lookup sees the disk as it is at that moment.
 */
#include "engine/platform/system/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform
{

namespace
{

// stat follows symbolic links, so a dangling link counts as missing, while a directory counts as
// existing.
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
            // The name is copied because d_name belongs to the directory stream and dies with
            // closedir. If several entries differ only in case, the first one readdir delivers
            // wins, and that order is up to the file system.
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

std::string ResolvePath(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    // An exact match leaves here, so directory scans are paid for only by paths that miss.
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
    // Each turn adds one component to built. With "assets/Textures" on disk, "Assets/textures"
    // gives built "assets" and then "assets/Textures". Empty parts from doubled slashes are
    // skipped.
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
            // pos lies past the end only at a last component with no slash after it. For
            // "save/new.txt" (12 characters) pos is then 13, so the corrected folder plus the new
            // name is returned. A missing folder earlier in the path returns p with no case
            // corrected.
            if (match.empty())
                return pos > p.size() ? candidate : p;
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

namespace
{

// The whole file into out, sized once from the file's length and filled by one read (more only
// when the system returns it in parts); out ends at what was actually read.
template <typename Buffer>
bool ReadWhole(std::string_view path, Buffer& out)
{
    // Cleared before anything can fail, so a false return leaves out empty rather than holding old
    // data.
    out.clear();
    const std::string resolved = ResolvePath(path);
    if (resolved.empty())
        return false;
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
    {
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    bool ok = true;
    while (done < out.size())
    {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        // Zero means the file ended sooner than fstat said; that still succeeds, and the resize
        // below trims out to done.
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(done);
    if (!ok)
        out.clear();
    return ok;
}

}  // namespace

bool ReadBinaryFile(std::string_view path, std::vector<uint8_t>& out)
{
    return ReadWhole(path, out);
}

bool ReadTextFile(std::string_view path, std::string& out)
{
    if (!ReadWhole(path, out))
        return false;
    // CR LF pairs become LF in place; most files have none, and then nothing moves.
    char* const begin = out.data();
    char* const end = begin + out.size();
    char* read = static_cast<char*>(std::memchr(begin, '\r', out.size()));
    if (!read)
        return true;
    char* write = read;
    // Worked on "a\r\nb\rc": the first CR is dropped, "\nb" moves one place left, the lone CR is
    // written back and "c" follows, giving five characters from six. write never passes read, so
    // unread text is not overwritten, but the two runs can overlap, which is why memmove is used.
    while (read != end)
    {
        char* cr = static_cast<char*>(std::memchr(read, '\r', static_cast<size_t>(end - read)));
        char* const stop = cr ? cr : end;
        const size_t run = static_cast<size_t>(stop - read);
        std::memmove(write, read, run);
        write += run;
        read = stop;
        if (read == end)
            break;
        // A CR that starts a CR LF pair is dropped; a lone one stays.
        if (read + 1 == end || read[1] != '\n')
            *write++ = '\r';
        ++read;
    }
    out.resize(static_cast<size_t>(write - begin));
    return true;
}

std::string_view SkipByteOrderMark(std::string_view text)
{
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text;
}

bool WriteFileAtomically(std::string_view path, const std::string& data)
{
    std::string target = ResolvePath(path);
    if (target.empty())
        return false;
    std::string temp = target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // The call stands left of "&& ok" so that it runs even after an earlier failure; otherwise a
    // failed write would skip fclose and leak the stream.
    ok = (std::fflush(f) == 0) && ok;
    // fflush hands the stdio buffer to the kernel and fsync then pushes it to the disk. Both come
    // before the rename, or a power cut could leave the path naming an incomplete file.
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
