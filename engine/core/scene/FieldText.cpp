/*
 * Turns field values into text and checks or converts what is read back. Numbers go through
 * std::to_chars, and Join puts single spaces between the components of vectors and colours, which
 * ParseFloats later skips as blanks. Most parsing is inline in the headers; GeneralFloat here
 * takes the float forms their short path declines. Prefab references cross between name and hash
 * through PrefabCache, with 0 and the empty text both meaning none.
 */
#include "engine/core/scene/FieldText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <locale>

#include "engine/core/scene/FieldTextScan.h"
#include "engine/base/HashName.h"
#include "engine/core/scene/PrefabCache.h"

namespace FieldText
{
using Scan::IsBlank;
using Scan::SkipBlanks;

bool Scan::GeneralFloat(const char* q, const char* end, bool negative, float& out, const char*& p)
{
    float value = 0.0f;
    auto [last, ec] = std::from_chars(q, end, value, std::chars_format::general);
    // A number out of float range, such as 1e50, fails here with out and p untouched. The caller
    // has already read the sign, so "-1.5e3" arrives as "1.5e3" and is negated below.
    if (ec != std::errc() || !std::isfinite(value))
        return false;
    out = negative ? -value : value;
    p = last;
    return true;
}

bool ScanFloat(const char*& p, const char* end, float& out)
{
    return Scan::Float(p, end, out);
}

bool ScanInteger(const char*& p, const char* end, bool& negative, uint64_t& magnitude)
{
    return Scan::Integer(p, end, negative, magnitude);
}

namespace
{
std::string Join(const float* values, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
    {
        if (i)
            out += ' ';
        out += FormatFloat(values[i]);
    }
    return out;
}

}  // namespace

std::string FormatFloat(float value)
{
    // The "%g" form with six significant digits, independent of the process locale.
    char buffer[32];
    // Six digits do not keep every float: 1234567 is written as 1.23457e+06 and reads back as
    // 1234570.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

std::string FormatSigned(int64_t value)
{
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string FormatUnsigned(uint32_t value)
{
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string FormatVec2(const Vec2& v)
{
    const float values[2] = {v.x, v.y};
    return Join(values, 2);
}

std::string FormatVec3(const Vec3& v)
{
    const float values[3] = {v.x, v.y, v.z};
    return Join(values, 3);
}

std::string FormatColor(const Color& c)
{
    const float values[4] = {c.r, c.g, c.b, c.a};
    return Join(values, 4);
}

char ParseChar(std::string_view text)
{
    for (char c : text)
        if (!IsBlank(c))
            return c;
    return 0;
}

int32_t ClampKindValue(FieldKind kind, int32_t value)
{
    // As unsigned, a negative value becomes huge, so one compare covers both ends: -1 turns into
    // 4294967295 and a LightType of -1 gives 1.
    const uint32_t u = static_cast<uint32_t>(value);
    switch (kind)
    {
    case FieldKind::ShaderType:
        return u > 13 ? 0 : value;
    case FieldKind::LightType:
        return u > 2 ? 1 : value;
    case FieldKind::ColliderType:
        return u > 2 ? 0 : value;
    case FieldKind::EmitShape:
        return u > 4 ? 0 : value;
    default:
        return value;
    }
}

void PrepareStream(std::stringstream& stream)
{
    stream.imbue(std::locale::classic());
    stream.str(std::string());
    // Replacing the text leaves the error bits alone; without this, a stream once read to its end
    // would refuse further reads.
    stream.clear();
    stream.flags(std::ios_base::dec | std::ios_base::skipws);
    stream.precision(6);
}

bool IsSafeAssetName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    size_t start = 0;
    // Both slashes split on every platform: "a/../b" yields "a", then ".." and fails. Empty
    // segments pass, so "a//b" and "a/" are accepted.
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view segment = name.substr(start, end - start);
        if (segment == "." || segment == "..")
            return false;
        for (char c : segment)
            if (c == '\0')
                return false;
        start = end + 1;
    }
    return true;
}

// An uncached hash gives the empty text, which PrefabReferenceFromName turns into 0.
std::string PrefabReferenceText(uint32_t hash)
{
    if (hash == 0)
        return std::string();
    const std::string* name = PrefabCache::FindNameByHash(hash);
    return name ? *name : std::string();
}

uint32_t PrefabReferenceFromName(const std::string& name)
{
    if (name.empty() || !PrefabCache::Preload(name))
        return 0;
    return HashName(std::string_view(name));
}

}  // namespace FieldText

std::string FormatVec3Field(const Vec3& v)
{
    return FieldText::FormatVec3(v);
}

std::string FormatColorField(const Color& c)
{
    return FieldText::FormatColor(c);
}

// Missing components stay 0, alpha included: "1 0.5" gives r 1, g 0.5, b 0, a 0.
Color TextToColor(const std::string& text)
{
    return FieldText::ParseColor(text);
}
