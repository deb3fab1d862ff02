// The front-end's particle pass: every emitter's live particles as camera-facing quads, one
// instanced draw per emitter.

#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/particles/ParticleSystem.h"

using platform::ShaderStage;

int32_t Graphics::ParticleInstanceCount = 0;

void Graphics::BeginParticlePass()
{
    ParticleInstanceCount = 0;
    platform::GpuDevice* gpu = Device.Gpu();
    if (!gpu)
        return;
    Device.BeginParticleQuads();
    const int32_t vertex = Resources.ParticleVertex.DeviceIndex;
    const bool known = vertex >= 0 && size_t(vertex) < Device.VertexPrograms.size();
    // Stays null when the particle program has no device object. An empty shader and layout are
    // then bound, so the previous pass's vertex program does not carry over into the particle
    // draws.
    const VertexProgramRecord* record = known ? &Device.VertexPrograms[size_t(vertex)] : nullptr;
    gpu->SetShader(ShaderStage::Vertex, record ? record->Shader : platform::GpuShader{});
    gpu->SetInputLayout(record ? record->Layout : platform::GpuInputLayout{});
    Device.CurrentVertexProgram = known ? vertex : -1;
    const int32_t pixel = Resources.ParticlePixel.DeviceIndex;
    const bool knownPixel = pixel >= 0 && size_t(pixel) < Device.PixelPrograms.size();
    gpu->SetShader(ShaderStage::Pixel, knownPixel ? Device.PixelPrograms[size_t(pixel)].Shader : platform::GpuShader{});
}

void Graphics::EndParticlePass()
{
    if (platform::GpuDevice* gpu = Device.Gpu())
        gpu->SetTopology(platform::Topology::TriangleList);
}

void Graphics::DrawParticles(int32_t count, int32_t texture, int32_t blendState)
{
    platform::GpuDevice* gpu = Device.Gpu();
    // A negative count is refused because the unsigned casts below would turn -1 into 4294967295.
    // Zero passes and still counts as a draw.
    if (!gpu || !Scratch || count < 0)
        return;
    // With -1 the slot keeps whatever view was bound before.
    if (texture != -1)
        Device.BindTextureView(0, Textures.ViewIndex(texture));
    if (blendState != Device.CurrentBlend)
        Device.SetBlendState(blendState);
    // The caller must already have written count records at the start of Scratch, and they must
    // fit in ScratchBufferSize; neither is checked here.
    Device.UploadInstanceData(Scratch.get(), uint32_t(count) * uint32_t(sizeof(ParticleInstance)));
    gpu->DrawInstanced(4, uint32_t(count));
    ++DrawCount;
}
