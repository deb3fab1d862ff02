/*
 * Turns the pool of renderers into one frame. Update walks the pool, submits opaque and
 * double-sided renderers straight to their draw queues and holds transparent ones back in a list
 * until they are sorted. The shadow pass reads the same queues as the main pass, so it runs first
 * and the main pass empties them. Removal and unload give mesh references back before the pool
 * slots go, and Load also lets collider fitting ask for the size of a renderer's mesh.
 */
#include "engine/graphics/render/RenderSystem.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/render/Graphics.h"

#include <algorithm>

namespace
{

enum RasterEntry : int32_t
{
    RasterDefault = 0,
    RasterNoCull = 2,
    RasterCullFront = 3,
    RasterCullBack = 4,
};

// Answers in stages: the defaults when the object has no renderer, HasRenderer alone when the
// renderer has no mesh, and the extents and centre when it has both.
ColliderMeshBounds RendererBounds(int32_t ownerIndex)
{
    ColliderMeshBounds bounds;
    GameObjectManager* manager = GameObjectManager::Active();
    const GameObject* owner = manager ? manager->GetRecord(ownerIndex) : nullptr;
    const Renderer* renderer = owner ? owner->GetRenderer() : nullptr;
    if (!renderer)
        return bounds;
    bounds.HasRenderer = true;
    if (const MeshEntry* entry = Graphics::FindMeshEntry(renderer->Mesh); entry && renderer->Mesh.IsValid())
    {
        bounds.HasMesh = true;
        bounds.HalfExtents = entry->HalfExtents;
        bounds.Centre = entry->Centre;
    }
    return bounds;
}

} // namespace

RenderSystem::RenderSystem() : System(SystemIndex::Renderer) {}

Renderer* RenderSystem::Add(int32_t owner)
{
    Renderer& renderer = AddEntry(owner);
    renderer.Init(owner);
    return &renderer;
}

Component* RenderSystem::Create(int32_t owner)
{
    RenderSystem* system = Instance();
    return system ? system->Add(owner) : nullptr;
}

void RenderSystem::Remove(int32_t index)
{
    Renderer* renderer = GetAt(index);
    if (!renderer || !renderer->Alive)
        return;
    renderer->ReleaseMesh();
    FreeEntry(index);
}

void RenderSystem::Load()
{
    // The index is dropped: what counts is the texture's place in the table, since new RenderData
    // starts with Texture1 = 1.
    int32_t index = -1;
    Graphics::LoadTexture("notexture.dds", index, TextureCache::Mode2D);
    Collision3D::MeshBoundsLookup() = &RendererBounds;
}

void RenderSystem::Update(float)
{
    // Without a camera nothing of the scene shows, but the GUI still needs the frame as target.
    if (!HasActiveCamera())
    {
        Graphics::BeginMainPass();
        return;
    }
    const Vec3 eye = CurrentCameraView().Eye;
    for (int32_t i = Count(); i-- > 0;)
    {
        Renderer& renderer = Pool[size_t(i)];
        if (!renderer.IsAliveAndActive() || !renderer.Mesh.IsValid())
            continue;
        const GameObject* owner = renderer.GetOwner();
        const Transform* transform = owner ? owner->GetTransform() : nullptr;
        if (!transform)
            continue;
        const Matrix4& world = transform->GetWorldMatrix();
        switch (renderer.RenderData.RenderStyle)
        {
        case int32_t(RenderStyle::Opaque):
        case int32_t(RenderStyle::DoubleSided):
            // The style value doubles as the queue number here: 0 for opaque, 1 for double-sided.
            Graphics::Submit(world, renderer.Mesh.Row, renderer.Mesh.Mesh, renderer.RenderData,
                             renderer.RenderData.RenderStyle);
            break;
        case int32_t(RenderStyle::Transparent):
        {
            const Vec3 d = transform->GetWorldPosition() - eye;
            // The entry keeps a pointer to the matrix, not a copy, so the matrix must stay in
            // place until the submit loop below has run.
            Transparent.push_back({Vec3Dot(d, d), i, 2, &world});
            break;
        }
        default:
            break;
        }
    }
    // Squared distances sort like real ones: renderers 3 and 5 units away get 9 and 25, and 25 is
    // drawn first. Equal distances keep the order of the walk above, higher pool index first.
    std::stable_sort(Transparent.begin(), Transparent.end(),
                     [](const TransparentEntry& a, const TransparentEntry& b)
                     { return a.DistanceSquared > b.DistanceSquared; });
    for (const TransparentEntry& entry : Transparent)
    {
        const Renderer& renderer = Pool[size_t(entry.Index)];
        Graphics::Submit(*entry.World, renderer.Mesh.Row, renderer.Mesh.Mesh, renderer.RenderData, 2);
    }

    // Without a shadow light no program reads the shadow map, so it is neither cleared nor drawn.
    if (Graphics::ShadowLight)
    {
        Graphics::BeginShadowPass();
        Graphics::SetRasterState(RasterNoCull);
        for (int32_t queue = 0; queue < DrawQueueCount; ++queue)
            Graphics::DrawShadowCasters(queue);
    }
    Graphics::SetRasterState(RasterDefault);
    Graphics::BeginMainPass();
    Graphics::DrawQueue(0);
    Graphics::ClearQueue(0);
    Graphics::SetRasterState(RasterNoCull);
    Graphics::DrawQueue(1);
    Graphics::ClearQueue(1);
    // Transparent objects twice: their back faces first, then their front faces.
    Graphics::SetRasterState(RasterCullFront);
    Graphics::DrawQueue(2);
    Graphics::SetRasterState(RasterCullBack);
    Graphics::DrawQueue(2);
    // Cleared after the second draw, because both draws need the same items.
    Graphics::ClearQueue(2);
    Transparent.clear();
}

void RenderSystem::Clear()
{
    // The mesh handles live in the pool elements, so their references must go back before the pool
    // is emptied.
    for (Renderer& renderer : Pool)
        if (renderer.Alive)
            renderer.ReleaseMesh();
    ClearPool();
    Transparent.clear();
}

RenderSystem* GetRenderSystem()
{
    return RenderSystem::Instance();
}
