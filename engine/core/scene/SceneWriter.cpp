/*
 * Turns the running objects and render settings into text that the scene reader can take back in.
 * WriteScene builds it in one string: the header first, then the object tree, with WriteGameObject
 * appending one record per object followed by its component blocks. The reader goes by line
 * position and by counts, so the helpers keep each value on a single line and in a fixed order.
 * SaveScene hands the finished text to the platform layer.
 */
#include "engine/core/scene/SceneWriter.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/core/components/Component.h"
#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/objects/Transform.h"
#include "engine/platform/system/FileSystem.h"

const std::string CheckpointScenePath = "Assets\\Scenes\\checkpoint.scn";

namespace
{

constexpr const char* LineEnd = "\r\n";
constexpr size_t MaxNameLength = 255;

// A name or value is one line of the file: a line break inside would split it and shift every
// line after it, so it is written as a blank.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// The tabs only show nesting: the reader skips blanks before a word or number and takes the parent
// from the depth number.
void Line(std::string& out, int32_t depth, const std::string& text)
{
    out.append(static_cast<size_t>(depth), '\t');
    out += text;
    out += LineEnd;
}

std::string Floats(std::initializer_list<float> values)
{
    std::string text;
    for (float v : values)
    {
        if (!text.empty())
            text += ' ';
        text += FieldText::FormatFloat(v);
    }
    return text;
}

// The reader takes these lines by position, so an empty texture name still needs its own line.
// Depth stays 0 because a leading tab would become part of a texture name. Alpha is not written;
// the reader sets it to 1.
void WriteSceneHeader(std::string& out)
{
    const SceneRenderSettings& s = CurrentRenderSettings();
    Line(out, 0, "VRS");
    Line(out, 0, Floats({s.Ambient.r, s.Ambient.g, s.Ambient.b}));
    Line(out, 0, Floats({s.Background.r, s.Background.g, s.Background.b}));
    Line(out, 0, OneLine(s.SkyTexture));
    Line(out, 0, FieldText::FormatFloat(s.ShadowArea));
    Line(out, 0, FieldText::FormatSigned(s.ShadowMapSize));
    Line(out, 0, OneLine(s.ScrollTexture));
    Line(out, 0, Floats({s.TileSize.x, s.TileSize.y}));
    Line(out, 0, Floats({s.ScrollSpeed.x, s.ScrollSpeed.y}));
    Line(out, 0, Floats({s.ScrollColor.r, s.ScrollColor.g, s.ScrollColor.b}));
    Line(out, 0, "/RS");
}

void WriteGameObject(std::string& out, const GameObject& object, int32_t depth, std::stringstream& stream)
{
    const Transform* t = object.GetTransform();
    const Vec3 position = t ? t->Position : Vec3();
    const Vec3 scale = t ? t->Scale : Vec3(1.0f, 1.0f, 1.0f);
    const Quaternion rotation = t ? t->Rotation : Quaternion();
    // Longer names would end the read of the whole file.
    std::string name = OneLine(object.GetName());
    if (name.size() > MaxNameLength)
        name.resize(MaxNameLength);
    Line(out, depth, "GO");
    // The reader drops just one blank after the depth, so a name's own leading blanks survive the
    // round trip.
    Line(out, depth, FieldText::FormatUnsigned(static_cast<uint32_t>(depth)) + " " + name);
    Line(out, depth, Floats({position.x, position.y, position.z}));
    Line(out, depth, Floats({scale.x, scale.y, scale.z}));
    Line(out, depth, Floats({rotation.w, rotation.x, rotation.y, rotation.z}));

    std::vector<Component*> components;
    object.ListComponents(components);
    std::string text;
    // Starts at 1, so the component in slot 0 gets no block; the object's pose is already in the
    // lines above.
    for (size_t i = 1; i < components.size(); ++i)
    {
        Component* component = components[i] ? components[i]->AsSerializable() : nullptr;
        if (!component)
            continue;
        const ComponentTypeInfo* info = ComponentRegistry::Find(component->TypeId);
        const char* className = info && info->ClassName ? info->ClassName : component->GetClassName();
        const int32_t count = component->GetFieldCount();
        Line(out, depth, "COM");
        // The count must equal the number of field lines that follow: for an unknown type id the
        // reader skips exactly that many. The class name is dropped on reading.
        Line(out, depth,
             FieldText::FormatUnsigned(component->TypeId) + " " + FieldText::FormatUnsigned(static_cast<uint32_t>(count)) +
                 " " + (className ? className : ""));
        for (int32_t f = 0; f < count; ++f)
        {
            component->GetFieldText(f, text, stream);
            Line(out, depth, FieldText::FormatUnsigned(component->GetFieldHash(f)) + " " + OneLine(text));
        }
    }
}

}  // namespace

std::string WriteScene()
{
    std::string out;
    WriteSceneHeader(out);
    std::vector<ObjectTreeEntry> tree;
    CollectObjectTree(tree);
    for (const ObjectTreeEntry& entry : tree)
    {
        if (!entry.Object)
            continue;
        // A fresh stream per object keeps formatting state left by one object's fields from
        // reaching the next.
        std::stringstream stream;
        FieldText::PrepareStream(stream);
        WriteGameObject(out, *entry.Object, entry.Depth, stream);
    }
    return out;
}

bool SaveScene(const std::string& path)
{
    if (!platform::WriteFileAtomically(path, WriteScene()))
    {
        std::printf("Cannot save scene to %s\n", path.c_str());
        return false;
    }
    return true;
}
