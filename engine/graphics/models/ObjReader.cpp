#include "engine/graphics/models/ObjReader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/system/FileSystem.h"

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The power of ten of the first non-zero digit of a valid decimal number, saturating.
long long LeadingDigitPower(const char* p, const char* last)
{
    if (*p == '-')
        ++p;
    long long place = 0;
    bool seenDigit = false;
    bool afterPoint = false;
    for (; p != last && *p != 'e' && *p != 'E'; ++p)
    {
        if (*p == '.')
            afterPoint = true;
        else if (!seenDigit && *p == '0')
            place -= afterPoint ? 1 : 0;
        else if (!seenDigit)
        {
            seenDigit = true;
            place -= afterPoint ? 1 : 0;
        }
        else if (!afterPoint)
            ++place;
    }
    long long exponent = 0;
    if (p != last)
    {
        ++p;
        const bool negative = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+'))
            ++p;
        for (; p != last && *p >= '0' && *p <= '9'; ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1000000000000LL);
        if (negative)
            exponent = -exponent;
    }
    return place + exponent;
}

// A number outside the float range is still a number: one too small reads as the nearest float
// (0 at last), one too large as the largest float of its sign.
bool ParseObjFloat(std::string_view word, float& value)
{
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc::result_out_of_range)
        return error == std::errc() && end == last && std::isfinite(value);
    if (end != last)
        return false;
    const bool negative = *first == '-';
    double wide = 0.0;
    auto [wideEnd, wideError] = std::from_chars(first, last, wide);
    if (wideError == std::errc() && wideEnd == last)
        value = std::fabs(wide) > FLT_MAX ? FLT_MAX : static_cast<float>(std::fabs(wide));
    else
        value = LeadingDigitPower(first, last) > 0 ? FLT_MAX : 0.0f;
    if (negative)
        value = -value;
    return true;
}

// Whitespace-separated words over the whole text. Keywords take their arguments as the next
// words, wherever they stand; only skipping the rest of a line looks at line breaks.
class WordReader
{
public:
    explicit WordReader(std::string_view text) : Text(platform::SkipByteOrderMark(text)) {}

    bool Next(std::string_view& word)
    {
        SkipSpace();
        if (Pos >= Text.size())
            return false;
        size_t start = Pos;
        while (Pos < Text.size() && !IsSpace(Text[Pos]))
            ++Pos;
        word = Text.substr(start, Pos - start);
        return true;
    }

    // The next word as a finite number. A word that is not one stays unread and gives 0, so a
    // short "vt" line leaves the next keyword in place.
    float Number()
    {
        size_t saved = Pos;
        int savedLine = Line;
        std::string_view word;
        float value = 0.0f;
        if (Next(word) && ParseObjFloat(word, value))
            return value;
        Pos = saved;
        Line = savedLine;
        return 0.0f;
    }

    // The word after the keyword, or empty at the end of the text.
    std::string_view Argument()
    {
        std::string_view word;
        return Next(word) ? word : std::string_view{};
    }

    // Up to and including the next line break, however long the line is.
    void SkipLine()
    {
        while (Pos < Text.size() && Text[Pos] != '\n')
            ++Pos;
        if (Pos < Text.size())
        {
            ++Pos;
            ++Line;
        }
    }

    int CurrentLine() const { return Line; }

private:
    void SkipSpace()
    {
        while (Pos < Text.size() && IsSpace(Text[Pos]))
        {
            if (Text[Pos] == '\n')
                ++Line;
            ++Pos;
        }
    }

    std::string_view Text;
    size_t Pos = 0;
    int Line = 1;
};

// Hash of one output vertex as the corner weld compares it: exact float equality, component by
// component, so -0 and +0 (which compare equal) must hash alike.
uint64_t HashCorner(const Vec3& p, const Vec2& t, const Vec3& n)
{
    const float values[8] = {p.x, p.y, p.z, t.x, t.y, n.x, n.y, n.z};
    uint64_t h = 1469598103934665603ull;
    for (float f : values)
    {
        const float canonical = f + 0.0f;
        uint32_t bits;
        std::memcpy(&bits, &canonical, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    // The multiply above carries low bits upward only; the table indexes by the low bits.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

class ObjParser
{
public:
    ObjParser(std::string_view text, const std::string& path, ModelData& model, std::string& mtlPath)
        : Words(text), Path(path), Model(model), MtlPath(mtlPath)
    {
    }

    void Run()
    {
        std::string_view keyword;
        while (Words.Next(keyword))
        {
            if (FacesPending && keyword != "f")
                CompleteMesh();
            Handle(keyword);
        }
        if (FacesPending)
            CompleteMesh();
        ReportSkippedFaces();
    }

private:
    void Handle(std::string_view keyword)
    {
        if (keyword == "v")
            RawPositions.push_back(ReadMirrored());
        else if (keyword == "vt")
            ReadTexCoord();
        else if (keyword == "vn")
        {
            RawNormals.push_back(ReadMirrored());
            HasNormals = true;
        }
        else if (keyword == "f")
            ReadFace();
        else if (keyword == "g")
            Group = Words.Argument();
        else if (keyword == "usemtl")
            Material = Words.Argument();
        else if (keyword == "mtllib")
            SetMtlPath(Words.Argument());
        else if (keyword == "s")
            Words.Argument();
        else
            Words.SkipLine();
    }

    Vec3 ReadMirrored()
    {
        float x = Words.Number();
        float y = Words.Number();
        float z = Words.Number();
        return {x, y, -z};
    }

    void ReadTexCoord()
    {
        float u = Words.Number();
        float v = Words.Number();
        Words.Number();  // w
        RawUVs.push_back({u, 1.0f - v});
    }

    void SetMtlPath(std::string_view word)
    {
        size_t slash = Path.find_last_of("\\/");
        MtlPath = (slash == std::string::npos ? std::string() : Path.substr(0, slash + 1)) + std::string(word);
    }

    struct Corner
    {
        size_t Position = 0;
        size_t TexCoord = 0;
        size_t Normal = 0;
    };

    // "p/t" or "p/t/n" (while the section has normals), each a 1-based global number that must
    // name an entry of the current section's lists.
    bool ParseCorner(std::string_view word, Corner& corner) const
    {
        size_t wanted = HasNormals ? 3 : 2;
        size_t index[3] = {};
        const size_t sizes[3] = {RawPositions.size(), RawUVs.size(), RawNormals.size()};
        const size_t bases[3] = {BasePositions, BaseUVs, BaseNormals};
        const char* p = word.data();
        const char* end = word.data() + word.size();
        for (size_t i = 0; i < wanted; ++i)
        {
            if (i > 0)
            {
                if (p == end || *p != '/')
                    return false;
                ++p;
            }
            // Relative (negative) numbers are not read; more than 18 digits name nothing either.
            const char* const digits = p;
            uint64_t number = 0;
            while (p != end && *p >= '0' && *p <= '9' && p - digits < 19)
                number = number * 10 + static_cast<uint64_t>(*p++ - '0');
            if (p == digits || p - digits > 18)
                return false;
            if (number <= bases[i] || number - 1 - bases[i] >= sizes[i])
                return false;
            index[i] = static_cast<size_t>(number - 1 - bases[i]);
        }
        if (p != end)
            return false;
        corner = {index[0], index[1], index[2]};
        return true;
    }

    void ReadFace()
    {
        FacesPending = true;
        int line = Words.CurrentLine();
        Corner corners[3];
        bool valid = true;
        for (Corner& corner : corners)
        {
            std::string_view word;
            if (!Words.Next(word) || !ParseCorner(word, corner))
                valid = false;
        }
        if (!valid)
        {
            if (SkippedFaces++ == 0)
                FirstSkippedLine = line;
            return;
        }
        Emit(corners[2]);
        Emit(corners[1]);
        Emit(corners[0]);
    }

    // Welds a corner with an equal output vertex. The table gives the same vertex as a search of
    // the output list would, since equal vertices are never added twice, without its quadratic
    // cost: an open-addressed table of output indices, compared against the output lists.
    void Emit(const Corner& corner)
    {
        // The same raw corner again is the same vertex: found without hashing its values.
        if (corner.TexCoord >= EmptySlot || corner.Normal >= EmptySlot)
        {
            OutIndices.push_back(WeldByValue(corner));
            return;
        }
        if (LastUse.size() < RawPositions.size())
            LastUse.resize(RawPositions.size());
        CornerUse& use = LastUse[corner.Position];
        if (use.Output != EmptySlot && use.TexCoord == corner.TexCoord && use.Normal == corner.Normal)
        {
            OutIndices.push_back(use.Output);
            return;
        }
        use = {static_cast<uint32_t>(corner.TexCoord), static_cast<uint32_t>(corner.Normal), WeldByValue(corner)};
        OutIndices.push_back(use.Output);
    }

    uint32_t WeldByValue(const Corner& corner)
    {
        const Vec3& p = RawPositions[corner.Position];
        const Vec2& t = RawUVs[corner.TexCoord];
        const Vec3 n = HasNormals ? RawNormals[corner.Normal] : Vec3{};
        if ((OutPositions.size() + 1) * 2 > Slots.size())
            GrowSlots();
        const size_t mask = Slots.size() - 1;
        for (size_t slot = HashCorner(p, t, n) & mask;; slot = (slot + 1) & mask)
        {
            const uint32_t index = Slots[slot];
            if (index == EmptySlot)
            {
                Slots[slot] = static_cast<uint32_t>(OutPositions.size());
                OutPositions.push_back(p);
                OutUVs.push_back(t);
                if (HasNormals)
                    OutNormals.push_back(n);
                return Slots[slot];
            }
            if (SameVertex(index, p, t, n))
                return index;
        }
    }

    bool SameVertex(uint32_t index, const Vec3& p, const Vec2& t, const Vec3& n) const
    {
        const Vec3& q = OutPositions[index];
        const Vec2& u = OutUVs[index];
        if (!(q.x == p.x && q.y == p.y && q.z == p.z && u.x == t.x && u.y == t.y))
            return false;
        if (!HasNormals)
            return true;
        const Vec3& m = OutNormals[index];
        return m.x == n.x && m.y == n.y && m.z == n.z;
    }

    void GrowSlots()
    {
        // Most sections give about one vertex per position: start at that size.
        size_t size = std::max<size_t>(Slots.size() * 2, 1024);
        while (Slots.empty() && size < RawPositions.size() * 2)
            size *= 2;
        Slots.assign(size, EmptySlot);
        const size_t mask = Slots.size() - 1;
        for (uint32_t i = 0; i < OutPositions.size(); ++i)
        {
            const Vec3 n = HasNormals ? OutNormals[i] : Vec3{};
            size_t slot = HashCorner(OutPositions[i], OutUVs[i], n) & mask;
            while (Slots[slot] != EmptySlot)
                slot = (slot + 1) & mask;
            Slots[slot] = i;
        }
    }

    void CompleteMesh()
    {
        MeshData& mesh = Model.Meshes.emplace_back();
        mesh.Positions = std::move(OutPositions);
        mesh.UVs = std::move(OutUVs);
        if (HasNormals)
            mesh.Normals = std::move(OutNormals);
        mesh.Indices = std::move(OutIndices);
        mesh.SetName(std::move(Group));
        mesh.Material = std::move(Material);
        OutPositions.clear();
        OutUVs.clear();
        OutNormals.clear();
        OutIndices.clear();
        Group.clear();
        Material.clear();
        Slots.clear();
        LastUse.clear();

        BasePositions += RawPositions.size();
        BaseUVs += RawUVs.size();
        BaseNormals += RawNormals.size();
        RawPositions.clear();
        RawUVs.clear();
        RawNormals.clear();
        FacesPending = false;
        HasNormals = false;
    }

    void ReportSkippedFaces() const
    {
        if (SkippedFaces == 0)
            return;
        std::printf("obj: %s:%d: %zu face(s) with corners outside their vertex lists skipped\n", Path.c_str(),
                    FirstSkippedLine, SkippedFaces);
    }

    WordReader Words;
    const std::string& Path;
    ModelData& Model;
    std::string& MtlPath;

    std::vector<Vec3> RawPositions;
    std::vector<Vec2> RawUVs;
    std::vector<Vec3> RawNormals;
    size_t BasePositions = 0;
    size_t BaseUVs = 0;
    size_t BaseNormals = 0;

    std::vector<Vec3> OutPositions;
    std::vector<Vec2> OutUVs;
    std::vector<Vec3> OutNormals;
    std::vector<uint32_t> OutIndices;
    static constexpr uint32_t EmptySlot = UINT32_MAX;
    // Per raw position: the texture and normal numbers it was last emitted with, and the vertex.
    struct CornerUse
    {
        uint32_t TexCoord = 0;
        uint32_t Normal = 0;
        uint32_t Output = EmptySlot;
    };
    std::vector<CornerUse> LastUse;
    std::vector<uint32_t> Slots;

    std::string Group;
    std::string Material;
    bool FacesPending = false;
    bool HasNormals = false;
    size_t SkippedFaces = 0;
    int FirstSkippedLine = 0;
};

}  // namespace

void ReadObjText(std::string_view text, const std::string& path, ModelData& model, std::string& mtlPath)
{
    ObjParser(text, path, model, mtlPath).Run();
}

bool LoadObj(const std::string& path, ModelData& model, std::string& mtlPath)
{
    std::string text;
    if (!platform::ReadTextFile(path, text))
        return false;
    ReadObjText(text, path, model, mtlPath);
    return true;
}

void ReadMtlText(std::string_view text, ModelData& model)
{
    WordReader words(text);
    std::string current;
    std::string_view keyword;
    while (words.Next(keyword))
    {
        if (keyword == "newmtl")
            current = words.Argument();
        else if (keyword == "map_Ka")
        {
            std::string_view texture = words.Argument();
            size_t slash = texture.find_last_of("\\/");
            if (slash != std::string_view::npos)
                texture.remove_prefix(slash + 1);
            for (MeshData& mesh : model.Meshes)
                if (mesh.Material == current)
                    mesh.Material = texture;
        }
        else
            words.SkipLine();
    }
}

bool LoadMtl(const std::string& path, ModelData& model)
{
    std::string text;
    if (!platform::ReadTextFile(path, text))
        return false;
    ReadMtlText(text, model);
    return true;
}
