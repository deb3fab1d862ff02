/*
 * Converts scenes between the line-based scene text and an indented form that people can read and
 * edit. Both directions meet in one Document: a reader for either form fills it and a writer for
 * the other prints it, with values carried as plain text and not interpreted. Component and field
 * names are looked up in ComponentRegistry, so the classes must be registered before a conversion;
 * a class that is not can still pass through by its number. Turning scene text into the readable
 * form ends with converting the result back and comparing it with the input, and anything but an
 * exact match is refused.
 */
#include "tools/scene_source/SceneSource.h"

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/FieldDescriptor.h"
#include "engine/base/HashName.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace scenesource
{
namespace
{

// The scene text holds only the header values, one per line, so a value's position decides its
// key. Reordering this list would relabel existing scenes. An RS header uses just the first five
// keys.
constexpr const char* kVrsKeys[] = {"ambient",       "background", "sky",         "shadowarea", "shadowmap",
                                    "scrolltexture", "tilesize",   "scrollspeed", "scrollcolor"};
// Must equal the length of kVrsKeys, since the header code uses it as the bound for indexing that
// array.
constexpr size_t kVrsCount = 9;
constexpr size_t kRsCount = 5;
// The readable form leaves out a placement equal to these texts, and a new Object starts with
// them, so both sides must use the same strings. The comparison is textual: a scale of "1.0 1 1"
// is written out.
constexpr const char* kDefaultPosition = "0 0 0";
constexpr const char* kDefaultScale = "1 1 1";
constexpr const char* kDefaultRotation = "1 0 0 0";

struct Field
{
    uint32_t Hash = 0;
    std::string Value;
};

// One component of an object. Its fields keep their file order, duplicates included, because the
// scene text has to come back unchanged.
struct Block
{
    uint32_t TypeId = 0;
    std::string NameText;
    // True when class and fields are written as numbers instead of names. Fields of a raw block
    // are not checked against the registry.
    bool Raw = false;
    std::vector<Field> Fields;
};

struct Object
{
    // Nesting level, 0 for a root. The objects form a flat list, and the tree follows from order
    // and depth alone.
    int32_t Depth = 0;
    std::string Name;
    std::string Position = kDefaultPosition;
    std::string Scale = kDefaultScale;
    std::string Rotation = kDefaultRotation;
    std::vector<Block> Blocks;
};

// Both forms come down to this: the header (when there is one) and the objects in file order.
struct Document
{
    std::string HeaderWord; // "VRS", "RS" or empty
    std::vector<std::string> Header;
    std::vector<Object> Objects;
};

// The views point into text, which must outlive them. Blank lines are kept so that line numbers
// stay right, but a final line break adds no extra line: "a\r\nb\r\n" gives "a" and "b".
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Accepts a number only if it fills the whole text: "12x", "-1", " 5" and values above 32 bits all
// fail.
bool ParseU32(std::string_view text, uint32_t& out)
{
    if (text.empty())
        return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// "word" or "word value": the value is everything after the one blank that follows the word.
void SplitWord(std::string_view line, std::string_view& word, std::string_view& value)
{
    // Without a blank, find returns npos and substr then takes the whole line as the word. Only
    // one blank is dropped, so further ones belong to the value.
    const size_t blank = line.find(' ');
    word = line.substr(0, blank);
    value = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

// Finds a class by the hash of its name, then compares the name itself, so that another class with
// the same hash is not taken for it. Classes without a field list or a name count as unknown.
const ComponentTypeInfo* NamedClass(std::string_view name)
{
    const ComponentTypeInfo* info = ComponentRegistry::Find(HashName(name));
    if (!info || !info->Fields || !info->ClassName || name != info->ClassName)
        return nullptr;
    return info;
}

const FieldDescriptor* FieldByName(const ComponentTypeInfo& info, std::string_view name)
{
    for (const FieldDescriptor& d : info.Fields())
        if (name == d.Name)
            return &d;
    return nullptr;
}

// Scene text stores only field hashes, so this is the way back to a name; null means the class has
// no such field.
const FieldDescriptor* FieldByHash(const ComponentTypeInfo& info, uint32_t hash)
{
    for (const FieldDescriptor& d : info.Fields())
        if (d.NameHash == hash)
            return &d;
    return nullptr;
}

// ---- readable form to document -------------------------------------------------------------

class Reader
{
public:
    explicit Reader(const std::string& source) : Source(source) {}

    // Handles one line at a time and stops at the first error. The final header check catches a
    // file that ends inside its render block, with no object line to trigger it.
    bool Run(std::string_view text, Document& doc)
    {
        const std::vector<std::string_view> lines = SplitLines(text);
        for (size_t i = 0; i < lines.size(); ++i)
        {
            LineNumber = i + 1;
            if (!Line(lines[i], doc))
                return false;
        }
        return FinishHeader(doc);
    }

    std::string Error;

private:
    // Returns false so that a caller can record the message and leave in a single statement.
    bool Fail(const std::string& reason)
    {
        Error = Source + ":" + std::to_string(LineNumber) + ": " + reason;
        return false;
    }

    bool Line(std::string_view line, Document& doc)
    {
        size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ')
            ++indent;
        const std::string_view body = line.substr(indent);
        // Empty lines and comments are passed over before the indentation checks, so they may be
        // indented in any way. They are not stored and do not reach the scene text.
        if (body.empty() || body.starts_with("//"))
            return true;
        if (body.front() == '\t')
            return Fail("indent with blanks, not tabs");
        if (indent % 2 != 0)
            return Fail("indentation must be two blanks per level");
        const int32_t level = static_cast<int32_t>(indent / 2);
        std::string_view word, value;
        SplitWord(body, word, value);

        if (word == "render")
            return Render(level, value, doc);
        if (word == "object")
        {
            // The first object ends the render block, so the header must be complete by now. Later
            // objects repeat the check without effect.
            if (!FinishHeader(doc))
                return false;
            InRender = false;
            return NewObject(level, value, doc);
        }
        if (InRender && level == 1)
            return HeaderLine(word, value, doc);
        if (doc.Objects.empty())
            return Fail("\"" + std::string(word) + "\" outside an object");
        Object& object = doc.Objects.back();
        // The level decides what a line belongs to. For an object at depth 1, indented by two
        // blanks, placement and components sit at four blanks and fields at six. A child object
        // also sits at four, but its first word has already sent it to NewObject.
        if (level == object.Depth + 1)
            return ObjectLine(word, value, body, object);
        if (level == object.Depth + 2 && !object.Blocks.empty())
            return FieldLine(body, object.Blocks.back());
        return Fail("line out of place: \"" + std::string(body) + "\"");
    }

    bool Render(int32_t level, std::string_view value, Document& doc)
    {
        // Seen is also set by the first object, so a render line is refused both after an object
        // and when repeated.
        if (level != 0 || Seen)
            return Fail("\"render\" must be the first line");
        if (value != "VRS" && value != "RS")
            return Fail("\"render\" takes VRS or RS");
        doc.HeaderWord = std::string(value);
        InRender = true;
        Seen = true;
        return true;
    }

    bool HeaderLine(std::string_view word, std::string_view value, Document& doc)
    {
        const size_t want = doc.HeaderWord == "VRS" ? kVrsCount : kRsCount;
        // This check has to precede the key comparison, because it keeps the index within
        // kVrsKeys.
        if (doc.Header.size() >= want)
            return Fail("too many render lines");
        if (word != kVrsKeys[doc.Header.size()])
            return Fail("expected \"" + std::string(kVrsKeys[doc.Header.size()]) + "\"");
        doc.Header.emplace_back(value);
        return true;
    }

    bool FinishHeader(const Document& doc)
    {
        if (doc.HeaderWord.empty())
            return true;
        const size_t want = doc.HeaderWord == "VRS" ? kVrsCount : kRsCount;
        if (doc.Header.size() != want)
            return Fail("the render header needs its " + std::to_string(want) + " lines");
        return true;
    }

    bool NewObject(int32_t level, std::string_view name, Document& doc)
    {
        Seen = true;
        // The -1 forces the first object to level 0. After an object at depth 1, levels 0 to 2 are
        // allowed and 3 is refused, as it would have no parent.
        const int32_t previous = doc.Objects.empty() ? -1 : doc.Objects.back().Depth;
        if (level > previous + 1)
            return Fail("object indented more than one level below the one before");
        Object object;
        object.Depth = level;
        object.Name = std::string(name);
        doc.Objects.push_back(std::move(object));
        // Starts a new record of which placement lines have been given, so that each object may
        // have its own.
        Placed = 0;
        return true;
    }

    bool ObjectLine(std::string_view word, std::string_view value, std::string_view body, Object& object)
    {
        std::string* target = word == "position"   ? &object.Position
                              : word == "scale"    ? &object.Scale
                              : word == "rotation" ? &object.Rotation
                                                   : nullptr;
        if (target)
        {
            // One bit per placement line. A set bit in Placed exposes a repeat, which would
            // otherwise silently replace the earlier value.
            const unsigned bit = word == "position" ? 1u : word == "scale" ? 2u : 4u;
            // Scene text stores the placement ahead of the components, and the readable form keeps
            // to the same order.
            if (!object.Blocks.empty())
                return Fail("\"" + std::string(word) + "\" must come before the components");
            if (Placed & bit)
                return Fail("\"" + std::string(word) + "\" given twice");
            Placed |= bit;
            *target = std::string(value);
            return true;
        }
        if (word == "component")
            return Component(value, object);
        return Fail("unknown line \"" + std::string(body) + "\"");
    }

    bool Component(std::string_view value, Object& object)
    {
        Block block;
        // "#123 Some text" gives a class by number, with whatever text follows kept as its name;
        // anything else must be a registered class name. The number form is accepted for
        // registered classes as well.
        if (value.starts_with("#"))
        {
            std::string_view id, text;
            SplitWord(value.substr(1), id, text);
            if (!ParseU32(id, block.TypeId))
                return Fail("bad class id \"" + std::string(id) + "\"");
            block.NameText = std::string(text);
            block.Raw = true;
        }
        else
        {
            const ComponentTypeInfo* info = NamedClass(value);
            if (!info)
                return Fail("no component class \"" + std::string(value) + "\"");
            block.TypeId = info->TypeId;
            block.NameText = std::string(value);
        }
        object.Blocks.push_back(std::move(block));
        return true;
    }

    bool FieldLine(std::string_view body, Block& block)
    {
        // The first " =" ends the name, so a value may contain more of them: "text = a = b" gives
        // the field "text" the value "a = b".
        const size_t equals = body.find(" =");
        if (equals == std::string_view::npos)
            return Fail("expected \"field = value\"");
        const std::string_view name = body.substr(0, equals);
        std::string_view value = body.substr(equals + 2);
        if (!value.empty())
        {
            // Exactly one blank after the sign is removed and the rest kept, so leading blanks in
            // a value survive. "name =" alone means an empty value.
            if (value.front() != ' ')
                return Fail("expected a blank after \"=\"");
            value.remove_prefix(1);
        }
        Field field;
        field.Value = std::string(value);
        if (block.Raw)
        {
            if (!name.starts_with("#") || !ParseU32(name.substr(1), field.Hash))
                return Fail("fields of a class given by id are given by hash (#123)");
        }
        else
        {
            const ComponentTypeInfo* info = NamedClass(block.NameText);
            const FieldDescriptor* d = info ? FieldByName(*info, name) : nullptr;
            if (!d)
                return Fail(block.NameText + " has no field \"" + std::string(name) + "\"");
            // From here on only the hash is kept, which is the form the scene text needs.
            field.Hash = d->NameHash;
        }
        block.Fields.push_back(std::move(field));
        return true;
    }

    // A reference, so the string given to the constructor must outlive the reader.
    const std::string& Source;
    size_t LineNumber = 0;
    bool InRender = false;
    bool Seen = false;
    unsigned Placed = 0;
};

// ---- document to scene text ----------------------------------------------------------------

void Put(std::string& out, int32_t depth, std::string_view text)
{
    // Tabs for the depth and a CR LF ending are part of the scene layout; the exact comparison of
    // a converted scene depends on both.
    out.append(static_cast<size_t>(depth), '\t');
    out += text;
    out += "\r\n";
}

// Prints the document without checking it, relying on the reader to have enforced header length,
// nesting and names.
std::string WriteSceneText(const Document& doc)
{
    std::string out;
    if (!doc.HeaderWord.empty())
    {
        Put(out, 0, doc.HeaderWord);
        for (const std::string& line : doc.Header)
            Put(out, 0, line);
        // The same closing line ends a VRS and an RS header.
        Put(out, 0, "/RS");
    }
    for (const Object& o : doc.Objects)
    {
        Put(out, o.Depth, "GO");
        // The depth appears twice, as tabs and as a number. An empty name still leaves the blank
        // after the number.
        Put(out, o.Depth, std::to_string(o.Depth) + " " + o.Name);
        Put(out, o.Depth, o.Position);
        Put(out, o.Depth, o.Scale);
        Put(out, o.Depth, o.Rotation);
        for (const Block& b : o.Blocks)
        {
            Put(out, o.Depth, "COM");
            // The count tells the parser how many field lines follow. Taking it from the list
            // keeps the two in step after fields are added or removed by hand.
            Put(out, o.Depth, std::to_string(b.TypeId) + " " + std::to_string(b.Fields.size()) + " " + b.NameText);
            for (const Field& f : b.Fields)
                Put(out, o.Depth, std::to_string(f.Hash) + " " + f.Value);
        }
    }
    return out;
}

// ---- scene text to document ----------------------------------------------------------------

class SceneParser
{
public:
    explicit SceneParser(const std::string& source) : Source(source) {}

    bool Run(std::string_view text, Document& doc)
    {
        Lines = SplitLines(text);
        // Next guards Peek against an empty file. A scene without a header is valid and goes
        // straight to its objects.
        if (Next() && (Peek() == "VRS" || Peek() == "RS"))
        {
            doc.HeaderWord = std::string(Peek());
            ++At;
            const size_t count = doc.HeaderWord == "VRS" ? kVrsCount : kRsCount;
            for (size_t i = 0; i < count; ++i)
            {
                if (At >= Lines.size())
                    return Fail("the render header ends early");
                // Header lines are copied as they are, leading tabs included, unlike the lines of
                // the records below.
                doc.Header.emplace_back(Lines[At++]);
            }
            if (At >= Lines.size() || Lines[At] != "/RS")
                return Fail("expected \"/RS\"");
            ++At;
        }
        while (At < Lines.size())
        {
            // Any number of leading tabs is accepted here; a count that does not match the depth
            // shows up later, when the converted text is compared.
            const std::string_view word = Stripped(Lines[At]);
            if (word == "GO")
            {
                if (!ObjectRecord(doc))
                    return false;
            }
            else if (word == "COM")
            {
                if (doc.Objects.empty())
                    return Fail("a component before any object");
                if (!ComponentRecord(doc.Objects.back()))
                    return false;
            }
            else
                return Fail("unexpected line \"" + std::string(Lines[At]) + "\"");
        }
        return true;
    }

    std::string Error;

private:
    bool Fail(const std::string& reason)
    {
        Error = Source + ":" + std::to_string(At + 1) + ": " + reason;
        return false;
    }
    bool Next() const { return At < Lines.size(); }
    std::string_view Peek() const { return Lines[At]; }

    // Removes tabs only: leading blanks may belong to a value and must survive.
    static std::string_view Stripped(std::string_view line)
    {
        while (!line.empty() && line.front() == '\t')
            line.remove_prefix(1);
        return line;
    }

    // Hands out the next line without its tabs and moves on, or fails if the file ends in the
    // middle of a record.
    bool Take(std::string_view& out)
    {
        if (At >= Lines.size())
            return Fail("the file ends inside a record");
        out = Stripped(Lines[At++]);
        return true;
    }

    bool ObjectRecord(Document& doc)
    {
        // Steps over the "GO" line. The four lines after it have no labels, so their order alone
        // tells name, position, scale and rotation apart.
        ++At;
        std::string_view head, position, scale, rotation;
        if (!Take(head) || !Take(position) || !Take(scale) || !Take(rotation))
            return false;
        std::string_view depth, name;
        SplitWord(head, depth, name);
        uint32_t d = 0;
        if (!ParseU32(depth, d))
            return Fail("bad object depth \"" + std::string(depth) + "\"");
        Object o;
        o.Depth = static_cast<int32_t>(d);
        o.Name = std::string(name);
        o.Position = std::string(position);
        o.Scale = std::string(scale);
        o.Rotation = std::string(rotation);
        doc.Objects.push_back(std::move(o));
        return true;
    }

    bool ComponentRecord(Object& object)
    {
        ++At;
        std::string_view head;
        if (!Take(head))
            return false;
        std::string_view id, rest, count, name;
        SplitWord(head, id, rest);
        SplitWord(rest, count, name);
        Block b;
        uint32_t n = 0;
        // The head reads "id count name": "77 2 Lamp" means class 77, two field lines to follow
        // and the name "Lamp", which may itself contain blanks.
        if (!ParseU32(id, b.TypeId) || !ParseU32(count, n))
            return Fail("bad component line \"" + std::string(head) + "\"");
        b.NameText = std::string(name);
        const ComponentTypeInfo* info = ComponentRegistry::Find(b.TypeId);
        // A block stays raw if its class is not registered or its stored name differs from the
        // registered one. Writing such a block by name would lose the id or the text.
        b.Raw = !info || !info->Fields || !info->ClassName || b.NameText != info->ClassName;
        for (uint32_t i = 0; i < n; ++i)
        {
            std::string_view line, hash, value;
            const size_t lineAt = At;
            if (!Take(line))
                return false;
            SplitWord(line, hash, value);
            Field f;
            // The order of the tests matters: info may be null, but only for a raw block, and then
            // the lookup is skipped.
            const bool known = ParseU32(hash, f.Hash) && (b.Raw || FieldByHash(*info, f.Hash));
            if (!known)
            {
                // Take has already moved past the bad line, so the position is put back for the
                // message to name that line.
                At = lineAt;
                return Fail(b.NameText + " has no field of hash \"" + std::string(hash) + "\"");
            }
            f.Value = std::string(value);
            b.Fields.push_back(std::move(f));
        }
        object.Blocks.push_back(std::move(b));
        return true;
    }

    const std::string& Source;
    std::vector<std::string_view> Lines;
    size_t At = 0;
};

// ---- document to readable form -------------------------------------------------------------

void Say(std::string& out, int32_t level, std::string_view text)
{
    out.append(static_cast<size_t>(level) * 2, ' ');
    out += text;
    out += '\n';
}

// Leaves out the blank when there is no value, so no line ends in an invisible one. SplitWord
// reads both spellings alike.
std::string Keyed(std::string_view word, std::string_view value)
{
    return value.empty() ? std::string(word) : std::string(word) + " " + std::string(value);
}

std::string WriteReadable(const Document& doc)
{
    std::string out;
    if (!doc.HeaderWord.empty())
    {
        Say(out, 0, "render " + doc.HeaderWord);
        for (size_t i = 0; i < doc.Header.size(); ++i)
            Say(out, 1, Keyed(kVrsKeys[i], doc.Header[i]));
    }
    for (const Object& o : doc.Objects)
    {
        Say(out, o.Depth, Keyed("object", o.Name));
        // Placement lines are written only when they differ from the defaults; leaving one out
        // loses nothing, because the reader fills in the same text.
        if (o.Position != kDefaultPosition)
            Say(out, o.Depth + 1, Keyed("position", o.Position));
        if (o.Scale != kDefaultScale)
            Say(out, o.Depth + 1, Keyed("scale", o.Scale));
        if (o.Rotation != kDefaultRotation)
            Say(out, o.Depth + 1, Keyed("rotation", o.Rotation));
        for (const Block& b : o.Blocks)
        {
            // For a block that is not raw the parser has already found this class, so a null here
            // means raw and selects the number form.
            const ComponentTypeInfo* info = b.Raw ? nullptr : ComponentRegistry::Find(b.TypeId);
            Say(out, o.Depth + 1,
                info ? "component " + b.NameText : Keyed("component #" + std::to_string(b.TypeId), b.NameText));
            for (const Field& f : b.Fields)
            {
                // The lookup result can be used directly, because ComponentRecord has refused
                // unknown hashes in every block that is not raw.
                const std::string name = info ? FieldByHash(*info, f.Hash)->Name : "#" + std::to_string(f.Hash);
                Say(out, o.Depth + 2, f.Value.empty() ? name + " =" : name + " = " + f.Value);
            }
        }
    }
    return out;
}

// Counts the line breaks in the common beginning of both texts. If one text is the start of the
// other, the answer is the line where the shorter one ends.
size_t FirstDifferentLine(std::string_view a, std::string_view b)
{
    size_t line = 1;
    for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        if (a[i] == '\n')
            ++line;
    return line;
}

} // namespace

// Text is filled only on success; on failure Ok keeps its initial value and Error names the source
// and line.
Result Compile(std::string_view readable, const std::string& sourceName)
{
    Result result;
    Document doc;
    Reader reader(sourceName);
    if (!reader.Run(readable, doc))
    {
        result.Error = reader.Error;
        return result;
    }
    result.Text = WriteSceneText(doc);
    result.Ok = true;
    return result;
}

Result Decompile(std::string_view sceneText, const std::string& sourceName)
{
    Result result;
    Document doc;
    SceneParser parser(sourceName);
    if (!parser.Run(sceneText, doc))
    {
        result.Error = parser.Error;
        return result;
    }
    std::string readable = WriteReadable(doc);
    // The readable form is only worth having when it gives the very same file back.
    const Result back = Compile(readable, sourceName);
    // Layout details the parser lets through are caught here, such as plain LF endings, a missing
    // last line break, stray tabs or a number written as "007".
    if (!back.Ok || back.Text != sceneText)
    {
        // The line number counts in the scene text, while the error in brackets, if there is one,
        // counts in the readable form.
        result.Error = sourceName + ":" + std::to_string(FirstDifferentLine(sceneText, back.Text)) +
                       ": not in the layout the scene writer uses; it would not come back byte for byte" +
                       (back.Ok ? "" : " (" + back.Error + ")");
        return result;
    }
    result.Text = std::move(readable);
    result.Ok = true;
    return result;
}

} // namespace scenesource
