#include "engine/core/scene/SceneReader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "engine/core/components/Component.h"
#include "engine/core/components/FieldDescriptor.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/FieldTextScan.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/platform/system/FileSystem.h"

namespace
{

constexpr size_t MaxNameLength = 255;

// The line feed ending the line at p, or end; eight bytes at a time (lines are short, so this
// beats a call to memchr).
const char* LineEnd(const char* p, const char* end)
{
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t Ones = 0x0101010101010101ull;
    for (; end - p >= 8; p += 8)
    {
        // The lowest byte that was a line feed is the lowest one flagged.
        uint64_t x;
        std::memcpy(&x, p, sizeof x);
        x ^= Ones * '\n';
        const uint64_t found = (x - Ones) & ~x & (Ones * 0x80);
        if (found)
            return p + (std::countr_zero(found) >> 3);
    }
    while (p != end && *p != '\n')
        ++p;
    return p;
}

// A read position in the text. Words and numbers skip blanks and line ends first, as a stream
// extraction would; whole lines end at LF, and a CR before it is not part of the line.
class Cursor
{
public:
    explicit Cursor(std::string_view text) : P(text.data()), End(text.data() + text.size()) {}

    bool AtEnd() const { return P == End; }

    std::string_view Word()
    {
        const char* p = FieldText::Scan::SkipBlanks(P, End);
        const char* start = p;
        while (p != End && !FieldText::Scan::IsBlank(*p))
            ++p;
        P = p;
        return std::string_view(start, static_cast<size_t>(p - start));
    }

    // Reads count floats in a row; false at the first one missing, those before it consumed.
    bool Floats(float* out, int count)
    {
        const char* p = P;
        for (int i = 0; i < count; ++i)
            if (!FieldText::Scan::Float(p, End, out[i]))
            {
                P = p;
                return false;
            }
        P = p;
        return true;
    }

    bool Signed(int32_t& out)
    {
        bool negative = false;
        uint64_t magnitude = 0;
        if (!FieldText::Scan::Integer(P, End, negative, magnitude) || magnitude > INT32_MAX)
            return false;
        out = negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
        return true;
    }

    // A leading minus wraps modulo 2^32, as an unsigned stream extraction takes it.
    bool WrappedUnsigned(uint32_t& out)
    {
        bool negative = false;
        uint64_t magnitude = 0;
        if (!FieldText::Scan::Integer(P, End, negative, magnitude) || magnitude > UINT32_MAX)
            return false;
        out = negative ? 0u - static_cast<uint32_t>(magnitude) : static_cast<uint32_t>(magnitude);
        return true;
    }

    bool Unsigned(uint32_t& out)
    {
        bool negative = false;
        uint64_t magnitude = 0;
        if (!FieldText::Scan::Integer(P, End, negative, magnitude) || negative || magnitude > UINT32_MAX)
            return false;
        out = static_cast<uint32_t>(magnitude);
        return true;
    }

    // The single separator after a number, when it is a blank on the same line.
    void SkipSeparator()
    {
        if (P != End && (*P == ' ' || *P == '\t'))
            ++P;
    }

    // The rest of the current line, its line end consumed.
    std::string_view RestOfLine()
    {
        const char* start = P;
        const char* stop = LineEnd(P, End);
        P = stop == End ? End : stop + 1;
        if (stop != start && stop[-1] == '\r')
            --stop;
        return std::string_view(start, static_cast<size_t>(stop - start));
    }

    void SkipLines(uint64_t count)
    {
        for (uint64_t i = 0; i < count && P != End; ++i)
            RestOfLine();
    }

    const char* Position() const { return P; }
    void Rewind(const char* position) { P = position; }

private:
    const char* P;
    const char* End;
};

struct FieldLine
{
    uint32_t Hash = 0;
    std::string_view Text;
};

// "hash, one separator, value": the value is the rest of the line, blanks included. A line
// that does not start with a hash is no field line.
bool ParseFieldLine(std::string_view line, FieldLine& out)
{
    const char* p = line.data();
    const char* end = line.data() + line.size();
    bool negative = false;
    uint64_t magnitude = 0;
    if (!FieldText::Scan::Integer(p, end, negative, magnitude) || negative || magnitude > UINT32_MAX)
        return false;
    if (p != end)
        ++p;
    out.Hash = static_cast<uint32_t>(magnitude);
    out.Text = std::string_view(p, static_cast<size_t>(end - p));
    return true;
}

void ReadColorLine(Cursor& in, Color& out)
{
    float v[3];
    FieldText::ParseFloats(in.RestOfLine(), v, 3);
    out = Color(v[0], v[1], v[2], 1.0f);
}

RenderSettingsHook& RenderSettingsTarget()
{
    static RenderSettingsHook hook = nullptr;
    return hook;
}

void ReadVec2Line(Cursor& in, Vec2& out)
{
    float v[2];
    FieldText::ParseFloats(in.RestOfLine(), v, 2);
    out = Vec2(v[0], v[1]);
}

// The header, when the text starts with one; otherwise the first word is left for the objects.
void ReadSceneHeader(Cursor& in)
{
    const char* start = in.Position();
    const std::string_view word = in.Word();
    const bool versioned = word == "VRS";
    if (!versioned && word != "RS")
    {
        in.Rewind(start);
        return;
    }
    in.RestOfLine();
    SceneRenderSettings& settings = CurrentRenderSettings();
    ReadColorLine(in, settings.Ambient);
    ReadColorLine(in, settings.Background);
    settings.SkyTexture = std::string(in.RestOfLine());
    float area = 0.0f;
    FieldText::ParseFloat(in.RestOfLine(), area);
    settings.ShadowArea = std::clamp(area, 1.0f, 800.0f);
    FieldText::ParseSigned(in.RestOfLine(), settings.ShadowMapSize);
    if (!versioned)
    {
        if (RenderSettingsTarget())
            RenderSettingsTarget()(settings, false);
        return;
    }
    settings.ScrollTexture = std::string(in.RestOfLine());
    ReadVec2Line(in, settings.TileSize);
    settings.TileSize.x = std::max(settings.TileSize.x, 1.0f);
    settings.TileSize.y = std::max(settings.TileSize.y, 1.0f);
    ReadVec2Line(in, settings.ScrollSpeed);
    ReadColorLine(in, settings.ScrollColor);
    if (RenderSettingsTarget())
        RenderSettingsTarget()(settings, true);
    // "/RS" follows as a word the object reader skips.
}

class ObjectReader
{
public:
    explicit ObjectReader(std::string_view text) : In(text) { FieldText::PrepareStream(Stream); }

    GameObject* Run()
    {
        while (!In.AtEnd())
        {
            const std::string_view word = In.Word();
            if (word == "GO")
            {
                if (!ReadObject())
                    break;
            }
            else if (word == "COM")
            {
                if (!ReadComponent())
                    break;
            }
        }
        return First.Get();
    }

private:
    bool ReadObject()
    {
        int32_t depth = 0;
        if (!In.Signed(depth))
            return false;
        In.SkipSeparator();
        const std::string_view name = In.RestOfLine();
        if (name.size() > MaxNameLength)
            return false;
        float place[3];
        if (!In.Floats(place, 3))
            return false;
        const Vec3 position(place[0], place[1], place[2]);

        // A depth below 0 is a root; one that jumps more than a level deeper hangs under the
        // previous object, so no object can become its own parent.
        depth = std::clamp(depth, 0, PreviousDepth + 1);
        const GameObjectHandle handle = CreateGameObject(position, std::string(name));
        GameObject* object = handle.Get();
        if (!object)
            return false;
        Current = handle;
        if (First.IsEmpty())
            First = handle;
        if (depth > PreviousDepth)
            Stack.push_back(handle);
        else
        {
            Stack.resize(static_cast<size_t>(depth) + 1);
            Stack.back() = handle;
        }
        PreviousDepth = depth;
        Transform* transform = object->GetTransform();
        if (depth > 0 && transform)
            transform->SetParentHandle(Stack[static_cast<size_t>(depth) - 1]);

        // Scale, then the rotation as w, x, y, z.
        float pose[7];
        if (!In.Floats(pose, 7))
            return false;
        if (transform)
        {
            transform->Scale = Vec3(pose[0], pose[1], pose[2]);
            transform->Rotation = Quaternion(pose[3], pose[4], pose[5], pose[6]);
            transform->Dirty = 1;
        }
        In.RestOfLine();
        return true;
    }

    bool ReadComponent()
    {
        uint32_t typeId = 0, count = 0;
        if (!In.WrappedUnsigned(typeId) || !In.Unsigned(count))
            return false;
        In.RestOfLine();
        GameObject* object = Current.Get();
        if (!object)
        {
            // A block before any object belongs to nothing.
            In.SkipLines(count);
            return true;
        }
        Component* component = object->AddComponent(typeId);
        if (!component)
        {
            std::printf("Unknown ComponentID: %u attached to %s\n", typeId, object->GetName().c_str());
            // The count is known, so the block's lines go whole: a value that reads "GO" or
            // "COM" never starts a record.
            In.SkipLines(count);
            return true;
        }
        Pending.clear();
        for (uint32_t i = 0; i < count && !In.AtEnd(); ++i)
        {
            FieldLine line;
            if (ParseFieldLine(In.RestOfLine(), line))
                Pending.push_back(line);
        }
        Component* fields = component->AsSerializable();
        if (!fields)
            return true;
        // In the order of the class's table; the first line of a hash counts. Each field reads
        // its own text only (the converters take nothing from the stream), so one bad value
        // never reaches the next field.
        if (const std::vector<FieldDescriptor>* table = fields->GetFieldTable())
        {
            // The class's field operations are its descriptors': they are called directly, on
            // the value where it lies in the text.
            for (const FieldDescriptor& field : *table)
                if (const FieldLine* line = FindPending(field.NameHash))
                    field.FromText(fields, line->Text, Stream);
            return true;
        }
        // Classes with their own field code take a string; the value buffer is reused.
        const int32_t fieldCount = fields->GetFieldCount();
        for (int32_t i = 0; i < fieldCount; ++i)
            if (const FieldLine* line = FindPending(fields->GetFieldHash(i)))
            {
                SetValue(line->Text);
                fields->SetFieldFromText(i, Value, Stream);
            }
        return true;
    }

    // Emptying the buffer first makes the copy a plain append: no overlap to handle.
    void SetValue(std::string_view text)
    {
        Value.clear();
        Value.append(text.data(), text.size());
    }

    const FieldLine* FindPending(uint32_t hash) const
    {
        for (const FieldLine& line : Pending)
            if (line.Hash == hash)
                return &line;
        return nullptr;
    }

    Cursor In;
    std::stringstream Stream;
    std::string Value;
    std::vector<GameObjectHandle> Stack;
    std::vector<FieldLine> Pending;
    GameObjectHandle Current;
    GameObjectHandle First;
    int32_t PreviousDepth = -1;
};

}  // namespace

SceneRenderSettings& CurrentRenderSettings()
{
    static SceneRenderSettings settings;
    return settings;
}

void SetRenderSettingsHook(RenderSettingsHook hook)
{
    RenderSettingsTarget() = hook;
}

GameObject* ReadGameObjects(std::string_view text)
{
    ObjectReader reader(platform::SkipByteOrderMark(text));
    return reader.Run();
}

void ReadSceneText(std::string_view text)
{
    text = platform::SkipByteOrderMark(text);
    Cursor in(text);
    ReadSceneHeader(in);
    const std::string_view rest(in.Position(), static_cast<size_t>(text.data() + text.size() - in.Position()));
    ReadGameObjects(rest);
}

bool ReadScene(const std::string& path)
{
    if (!FieldText::IsSafeAssetName(path))
        return false;
    std::string text;
    if (!platform::ReadTextFile(path, text))
        return false;
    ReadSceneText(text);
    return true;
}

bool LoadSceneFile(const std::string& path)
{
    return ReadScene(path);
}
