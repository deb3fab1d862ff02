/*
 * Holds the settings of one renderer and the mesh references behind them. Text fields from a scene
 * go through the setters, so reading a field also loads the model row, mesh or texture it names.
 * The program and the mesh depend on each other: a mesh is built for the layout of one program, so
 * changing either may build the mesh anew. Each change of model or mesh gives the old references
 * back before it takes new ones.
 */
#include "engine/graphics/render/Renderer.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/core/components/SystemTable.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/render/RenderSystem.h"

#include <cstdio>

REGISTER_COMPONENT(Renderer);

namespace
{

// One hook shared by all renderers; while it is null, SetMesh ends after storing the handle.
Renderer::MeshAnimationHook gAnimationHook = nullptr;

std::string TextureName(int32_t index)
{
    const auto& entries = Graphics::Textures.Entries();
    return index >= 0 && size_t(index) < entries.size() ? entries[size_t(index)].Name : std::string();
}

void LoadTextureOrDefault(const std::string& name, int32_t& index)
{
    // A failed load must write 1 itself, or the renderer could go on showing its previous texture.
    if (!Graphics::LoadTexture(name.c_str(), index, TextureCache::Mode2D))
        index = 1;
}

} // namespace

// Slots are reused, so the settings and the handle of the last user are wiped. Nothing is released
// here: the old references must already have gone back, as RenderSystem::Remove sees to.
void Renderer::Init(int32_t owner)
{
    OwnerIndex = owner;
    TypeId = SystemTable::TypeId(ToInt(SystemIndex::Renderer));
    RenderData = {};
    Mesh = {};
}

void Renderer::SetShaderType(int32_t value)
{
    if (!Mesh.IsValid())
    {
        // Kept for later: SetMeshName reads this value when it builds the mesh.
        RenderData.ShaderType = value;
        return;
    }
    if (value == RenderData.ShaderType)
        return;
    const MeshHandle changed = Graphics::ChangeMeshLayout(value, Mesh.Row, Mesh.Mesh);
    // An unchanged handle is the sign of failure. With program 1 and handle (2, 5), a request for
    // 4 that returns (2, 5) keeps program 1, while one that returns (2, 7) stores both 4 and the
    // new handle. Program and mesh must change together, or the vertex layout would not fit the
    // program.
    if (changed == Mesh)
    {
        std::printf("Shader change to %d was unsuccessful.\n", value);
        return;
    }
    RenderData.ShaderType = value;
    Mesh = changed;
}

void Renderer::SetMeshPath(const std::string& fileName)
{
    // A second path would otherwise keep the first row and entry referenced for the scene.
    ReleaseMesh();
    if (!fileName.empty())
        Mesh = Graphics::LoadModelRow(fileName);
}

std::string Renderer::GetMeshPath() const
{
    const auto& rows = Graphics::Resources.ModelRows;
    return Mesh.Row >= 0 && size_t(Mesh.Row) < rows.size() ? rows[size_t(Mesh.Row)].Name : std::string();
}

std::string Renderer::GetMeshName() const
{
    const MeshEntry* entry = Graphics::FindMeshEntry(Mesh);
    return entry ? entry->Name : std::string();
}

void Renderer::SetMeshName(const std::string& name)
{
    const MeshEntry* entry = Graphics::FindMeshEntry(Mesh);
    if (entry && entry->Name == name)
        return;
    // Just the entry goes back; the row stays held, because the new mesh is looked up in it.
    if (Mesh.Mesh != -1)
        Graphics::ReleaseMeshEntry(Mesh.Row, Mesh.Mesh);
    // The released entry may be freed and reused by someone else: never fall back to it.
    Mesh.Mesh = -1;
    SetMesh(name, RenderData.ShaderType);
}

// The hook runs after the handle is stored, so it sees the new mesh, and it may switch the
// program. The shaderType argument is not written to RenderData here, so a caller that passes
// another value must store it as well.
void Renderer::SetMesh(const std::string& name, int32_t shaderType)
{
    Mesh = Graphics::GetMesh(name, shaderType, Mesh.Row, Mesh.Mesh);
    if (gAnimationHook)
        gAnimationHook(*this, name, shaderType);
}

void Renderer::SetMeshAnimationHook(MeshAnimationHook hook)
{
    gAnimationHook = hook;
}

void Renderer::SetTexture1(const std::string& name)
{
    LoadTextureOrDefault(name, RenderData.Texture1);
}

void Renderer::SetTexture2(const std::string& name)
{
    LoadTextureOrDefault(name, RenderData.Texture2);
}

std::string Renderer::GetTexture1() const
{
    return TextureName(RenderData.Texture1);
}

std::string Renderer::GetTexture2() const
{
    return TextureName(RenderData.Texture2);
}

void Renderer::ReleaseMesh()
{
    Graphics::ReleaseModelRow(Mesh.Row, Mesh.Mesh);
    Mesh = {};
}

void Renderer::SetCastShadows(bool on)
{
    // Touches the low four bits alone, so receiving is unaffected: 0xF0 becomes 0xFF when switched
    // on and 0xF0 again when switched off.
    RenderData.ShadowFlags = on ? RenderData.ShadowFlags | ShadowCastBits : RenderData.ShadowFlags & ~ShadowCastBits;
}

void Renderer::SetReceiveShadows(bool on)
{
    RenderData.ShadowFlags =
        on ? RenderData.ShadowFlags | ShadowReceiveBits : RenderData.ShadowFlags & ~ShadowReceiveBits;
}

uint32_t Renderer::RegisterType()
{
    return RegisterWith(&RenderSystem::Create);
}

void Renderer::BuildFields()
{
    using namespace FieldText;
    using R = Renderer;
    using Text = std::string (R::*)() const;
    using Int = int32_t (R::*)() const;
    using SetInt = void (R::*)(int32_t);
    AddField(MakeFieldDescriptor<R>("ShaderType", FieldKind::ShaderType, &EnumToText<R, Int>, &EnumFromText<R, SetInt>,
                                    &R::GetShaderType, &R::SetShaderType));
    AddField(MakeFieldDescriptor<R>("MeshPath", FieldKind::Plain, &StringToText<R, Text>, &StringFromText<R>,
                                    &R::GetMeshPath, &R::SetMeshPath));
    // Must stay after MeshPath, whose setter releases the current mesh and would undo this one.
    AddField(MakeFieldDescriptor<R>("MeshName", FieldKind::Plain, &StringToText<R, Text>, &StringFromText<R>,
                                    &R::GetMeshName, &R::SetMeshName));
    // Textures are written as names, since a table index has meaning for one scene load only.
    AddField(MakeFieldDescriptor<R>("Texture1", FieldKind::Plain, &StringToText<R, Text>, &StringFromText<R>,
                                    &R::GetTexture1, &R::SetTexture1));
    AddField(MakeFieldDescriptor<R>("Texture2", FieldKind::Plain, &StringToText<R, Text>, &StringFromText<R>,
                                    &R::GetTexture2, &R::SetTexture2));
    AddField(MakeFieldDescriptor<R>("BlendState", FieldKind::BlendState, &EnumToText<R, Int>, &EnumFromText<R, SetInt>,
                                    &R::GetBlendState, &R::SetBlendState));
    AddField(MakeFieldDescriptor<R>("RenderStyle", FieldKind::RenderStyle, &EnumToText<R, Int>,
                                    &EnumFromText<R, SetInt>, &R::GetRenderStyle, &R::SetRenderStyle));
    AddField(MakeFieldDescriptor<R>("Color", FieldKind::Color, &ColorToText<R>, &ColorFromText<R>, &R::GetColor,
                                    &R::SetColor));
    AddField(MakeFieldDescriptor<R>("UV1", FieldKind::Vec2, &Vec2ToText<R>, &Vec2FromText<R>, &R::GetUV1, &R::SetUV1));
    AddField(MakeFieldDescriptor<R>("CastShadows", FieldKind::Bool, &BoolToText<R>, &BoolFromText<R>,
                                    &R::GetCastShadows, &R::SetCastShadows));
    AddField(MakeFieldDescriptor<R>("ReceiveShadows", FieldKind::Bool, &BoolToText<R>, &BoolFromText<R>,
                                    &R::GetReceiveShadows, &R::SetReceiveShadows));
    AddField(MakeFieldDescriptor<R>("DepthStencilState", FieldKind::DepthStencilState, &EnumToText<R, Int>,
                                    &EnumFromText<R, SetInt>, &R::GetDepthStencilState, &R::SetDepthStencilState));
}

// The unnamed pointer selects this overload by its type; its value is not used.
Renderer* ResolveComponentAt(const Renderer*, int32_t index)
{
    RenderSystem* system = RenderSystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}

// Goes to queue 0 whatever the render style, and does nothing without a transform. Unlike
// RenderSystem::Update, it does not test for an active renderer or a valid mesh.
void Graphics::SubmitRenderer(Renderer& renderer)
{
    const GameObject* owner = renderer.GetOwner();
    const Transform* transform = owner ? owner->GetTransform() : nullptr;
    if (transform)
        Submit(transform->GetWorldMatrix(), renderer.Mesh.Row, renderer.Mesh.Mesh, renderer.RenderData, 0);
}
