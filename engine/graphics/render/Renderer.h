#pragma once

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/EngineComponent.h"
#include "engine/core/components/SystemIndex.h"
#include "engine/graphics/models/MeshTable.h"
#include "engine/graphics/render/RenderData.h"

#include <cstdint>
#include <string>

class RenderSystem;

// Draws its object: a mesh of a model file with a program, up to two textures, a colour, a
// blend mode, a draw style (opaque, double-sided, transparent), a depth mode and shadow flags.
// Owned by the RenderSystem's pool; the mesh-table references it holds go back when it is
// removed or the scene unloads.
class Renderer : public EngineComponent<Renderer, RenderSystem, ComponentNames::Renderer, ToInt(SystemIndex::Renderer)>
{
public:
    static constexpr SystemIndex Kind = SystemIndex::Renderer;

    ::RenderData RenderData;
    MeshHandle Mesh;

    // Owner and type id; no mesh and the default render settings.
    void Init(int32_t owner);

    // Without a mesh the value is stored. With one, the mesh is built again for the program's
    // layout; when that cannot be, "Shader change to <value> was unsuccessful." is printed and
    // the old program stays. The GUI programs and values past the table build no mesh, so a
    // renderer with one of them is never drawn.
    void SetShaderType(int32_t value);
    int32_t GetShaderType() const { return RenderData.ShaderType; }
    // The model file's row; the references held before go back first. An empty name gives no row.
    void SetMeshPath(const std::string& fileName);
    std::string GetMeshPath() const;
    // The mesh of that name in the row, built for the current program; nothing for the name it
    // already shows. The old entry is given back first and is never the fallback.
    void SetMeshName(const std::string& name);
    std::string GetMeshName() const;
    void SetMesh(const std::string& name, int32_t shaderType);
    // Loads the texture (2-D); an empty name or a failed load gives entry 1, the default texture.
    void SetTexture1(const std::string& name);
    void SetTexture2(const std::string& name);
    std::string GetTexture1() const;
    std::string GetTexture2() const;
    // Row and entry given back; the handle is left empty, so a second call does nothing.
    void ReleaseMesh();

    int32_t GetBlendState() const { return RenderData.BlendState; }
    void SetBlendState(int32_t value) { RenderData.BlendState = value; }
    int32_t GetRenderStyle() const { return RenderData.RenderStyle; }
    void SetRenderStyle(int32_t value) { RenderData.RenderStyle = value; }
    int32_t GetDepthStencilState() const { return RenderData.DepthStencilState; }
    void SetDepthStencilState(int32_t value) { RenderData.DepthStencilState = value; }
    ::Color GetColor() const { return RenderData.Colour; }
    void SetColor(const ::Color& colour) { RenderData.Colour = colour; }
    Vec2 GetUV1() const { return RenderData.UV1; }
    void SetUV1(const Vec2& uv) { RenderData.UV1 = uv; }
    bool GetCastShadows() const { return (RenderData.ShadowFlags & ShadowCastBits) != 0; }
    void SetCastShadows(bool on);
    bool GetReceiveShadows() const { return (RenderData.ShadowFlags & ShadowReceiveBits) != 0; }
    void SetReceiveShadows(bool on);

    // What the animation system does once a mesh is set: bind the model's clip to the object's
    // Animation3D (making one when there is none) and, for a skinned node, switch the renderer
    // to the Skinned program. Without a hook the program stays as it was.
    using MeshAnimationHook = void (*)(Renderer& renderer, const std::string& meshName, int32_t shaderType);
    static void SetMeshAnimationHook(MeshAnimationHook hook);

    // Enters the class in the ComponentRegistry with RenderSystem::Create; returns its type id.
    static uint32_t RegisterType();
    // "ShaderType", "MeshPath", "MeshName", "Texture1", "Texture2", "BlendState", "RenderStyle",
    // "Color", "UV1", "CastShadows", "ReceiveShadows", "DepthStencilState", after "Active". The
    // scene reader sets fields in this order, so the program and the row are known before
    // "MeshName" builds the mesh.
    static void BuildFields();
};

// The renderer at a pool index of the current RenderSystem, or null.
Renderer* ResolveComponentAt(const Renderer*, int32_t index);
