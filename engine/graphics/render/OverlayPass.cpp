/*
 * Redraws chosen renderers and loose mesh records as a wireframe overlay, in two batches that
 * borrow draw queue 0, then forgets both lists. Items still in that queue when Draw starts are
 * drawn with the first batch and cleared, so it belongs after the scene's own use of the queue.
 */
#include "engine/graphics/render/OverlayPass.h"

#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/render/RenderSystem.h"

namespace
{
constexpr int32_t RasterWireframe = 1;
}

void OverlayPass::Load()
{
    Clear();
    Enabled = true;
}

void OverlayPass::Clear()
{
    Renderers.clear();
    Meshes.clear();
}

void OverlayPass::Draw()
{
    if (!Enabled)
        return;
    if (Graphics::Device.CurrentBlend != int32_t(BlendState::None))
        Graphics::Device.SetBlendState(int32_t(BlendState::None));
    Graphics::SetRasterState(RasterWireframe);
    RenderSystem* system = GetRenderSystem();
    for (int32_t index : Renderers)
    {
        // The list holds indices, so each renderer is looked up again and one that has since gone
        // or died is skipped.
        Renderer* renderer = system ? system->GetAt(index) : nullptr;
        if (renderer && renderer->Alive && renderer->Mesh.IsValid())
            Graphics::SubmitRenderer(*renderer);
    }
    Graphics::DrawOverlayQueue();
    // Without this the renderers would be drawn again with the second batch.
    Graphics::ClearQueue(0);
    RenderData data;
    data.ShaderType = int32_t(ShaderType::TextureDiffuse);
    data.Colour = Colour;
    // Taken by reference because Submit keeps the address of World; Meshes may be cleared only
    // after the draw below.
    for (const MeshRecord& record : Meshes)
        Graphics::Submit(record.World, record.Row, record.Mesh, data, 0);
    Graphics::DrawOverlayQueue();
    Graphics::ClearQueue(0);
    Clear();
}
