// The draw queues: submitted items routed to their lists, and the walks that turn runs of equal
// items into instanced draws; the shadow and main pass set-up.
#include "engine/graphics/render/Graphics.h"

#include <algorithm>
#include <cstdio>

uint32_t Graphics::DrawCount = 0;

namespace
{

constexpr uint32_t Field12 = 0xFFF;
constexpr uint32_t Field6 = 0x3F;
constexpr uint32_t KeyTag = 0xFFu << 24;
constexpr uint32_t StateTag = 3u << 30;
constexpr int32_t ShadowMapSlot = 2;

enum class ListKind
{
    Main,
    Receivers,
    Casters,
    Overlay,
};

uint32_t MeshBits(uint32_t key)
{
    return (key >> 12) & Field12;
}
uint32_t ProgramBits(uint32_t key)
{
    return key & Field12;
}

// The 6-bit fields are read back as signed values.
int32_t Signed6(uint32_t bits)
{
    bits &= Field6;
    return bits & 0x20 ? int32_t(bits) - 64 : int32_t(bits);
}

int32_t ViewFromBits(uint32_t bits)
{
    return bits == Field12 ? -1 : int32_t(bits);
}

int32_t InTable(int32_t value, int32_t count)
{
    return value >= 0 && value < count ? value : 0;
}

// More than 4096 mesh buffers or texture views alias in the keys; say so once.
uint32_t Cut12(int32_t value)
{
    static bool warned = false;
    if (value > int32_t(Field12) - 1 && !warned)
    {
        warned = true;
        std::printf("Renderer: more than 4095 mesh buffers or texture views; their draws may mix up.\n");
    }
    return uint32_t(value) & Field12;
}

// The view of a texture index; an index outside the table shows the default texture (entry 1).
int32_t TextureViewOf(int32_t index)
{
    const auto& entries = Graphics::Textures.Entries();
    if (index < 0 || size_t(index) >= entries.size())
        index = 1;
    return Graphics::Textures.ViewIndex(index);
}

const VertexVariant& VertexFor(const ShaderProgram& program, ListKind kind)
{
    switch (kind)
    {
    case ListKind::Receivers:
        return program.ShadowReceive;
    case ListKind::Casters:
        return program.ShadowCast;
    default:
        return program.Plain;
    }
}

void BindVertexProgram(int32_t index)
{
    GraphicsDevice& device = Graphics::Device;
    platform::GpuDevice& gpu = *device.Gpu();
    const bool known = index >= 0 && size_t(index) < device.VertexPrograms.size();
    const VertexProgramRecord* record = known ? &device.VertexPrograms[size_t(index)] : nullptr;
    gpu.SetShader(platform::ShaderStage::Vertex, record ? record->Shader : platform::GpuShader{});
    gpu.SetInputLayout(record ? record->Layout : platform::GpuInputLayout{});
    device.CurrentVertexProgram = known ? index : -1;
}

void BindPixelProgram(int32_t index)
{
    GraphicsDevice& device = Graphics::Device;
    const bool known = index >= 0 && size_t(index) < device.PixelPrograms.size();
    device.Gpu()->SetShader(platform::ShaderStage::Pixel,
                            known ? device.PixelPrograms[size_t(index)].Shader : platform::GpuShader{});
}

// The sun variant where the frame's lights allow it and it was built, else the general program.
const PixelVariant& PixelFor(const PixelVariant& general, const PixelVariant& sun)
{
    const auto& programs = Graphics::Device.PixelPrograms;
    const bool built = sun.DeviceIndex >= 0 && size_t(sun.DeviceIndex) < programs.size() &&
                       programs[size_t(sun.DeviceIndex)].Shader;
    return Graphics::SunOnly && built ? sun : general;
}

// Each run of items that draw alike, with depth test and writes and without blending, nearest
// first: the rasteriser's early depth test then skips the hidden pixels of the ones behind.
// Other runs, and the order of the runs, stay as submitted.
void NearFirst(std::vector<DrawItem>& items)
{
    const auto alike = [](const DrawItem& a, const DrawItem& b)
    { return a.Key == b.Key && a.State == b.State && a.Depth == b.Depth; };
    for (auto run = items.begin(); run != items.end();)
    {
        auto end = run + 1;
        while (end != items.end() && alike(*run, *end))
            ++end;
        const bool opaque = Signed6(run->State >> 24) == int32_t(BlendState::None) &&
                            Signed6(run->Depth) == int32_t(DepthStencilState::Default);
        if (opaque && end - run > 1)
            std::stable_sort(run, end, [](const DrawItem& a, const DrawItem& b) { return a.ViewDepth < b.ViewDepth; });
        run = end;
    }
}

// One list in order: on every change of key or state (or after a full batch) the batch so far is
// drawn and only what differs from the previous item is bound.
void WalkList(const std::vector<DrawItem>& items, ListKind kind)
{
    GraphicsDevice& device = Graphics::Device;
    const auto& programs = Graphics::Resources.Programs;
    bool started = false, force = false;
    uint32_t lastKey = 0, lastState = 0;
    int32_t lastVertex = -1, lastPixel = -1, lastDepth = -1;
    uint32_t copies = UINT32_MAX; // the bound mesh's copies, where it has them
    const ShaderProgram* current = nullptr;
    MeshInstanceCount = 0;
    for (const DrawItem& item : items)
    {
        const ShaderProgram& program = programs[ProgramBits(item.Key)];
        if (!started || force || item.Key != lastKey || item.State != lastState)
        {
            if (MeshInstanceCount > 0 && current)
                Graphics::FlushInstances(*current, VertexFor(*current, kind));
            if (!started || MeshBits(item.Key) != MeshBits(lastKey))
            {
                device.BindMeshBuffer(int32_t(MeshBits(item.Key)));
                const int32_t mesh = device.CurrentMeshBuffer;
                copies = mesh >= 0 && size_t(mesh) < device.MeshBuffers.size() && device.MeshBuffers[size_t(mesh)].Copies > 1
                             ? device.MeshBuffers[size_t(mesh)].Copies
                             : UINT32_MAX;
            }
            if (!started || ProgramBits(item.Key) != ProgramBits(lastKey))
            {
                const VertexVariant& vertex = VertexFor(program, kind);
                if (!started || vertex.DeviceIndex != lastVertex)
                    BindVertexProgram(lastVertex = vertex.DeviceIndex);
                if (kind == ListKind::Main || kind == ListKind::Receivers)
                {
                    const PixelVariant& pixel = kind == ListKind::Main ? PixelFor(program.Main, program.SunMain)
                                                                       : PixelFor(program.Shadow, program.SunShadow);
                    if (!started || pixel.DeviceIndex != lastPixel)
                        BindPixelProgram(lastPixel = pixel.DeviceIndex);
                }
            }
            if (kind != ListKind::Casters)
            {
                const int32_t blend = Signed6(item.State >> 24);
                if ((!started || blend != Signed6(lastState >> 24)) && blend != device.CurrentBlend)
                    device.SetBlendState(blend);
                if (!started || (item.State & Field12) != (lastState & Field12))
                    device.BindTextureView(0, ViewFromBits(item.State & Field12));
                if (!started || ((item.State >> 12) & Field12) != ((lastState >> 12) & Field12))
                    device.BindTextureView(1, ViewFromBits((item.State >> 12) & Field12));
                const int32_t depth = Signed6(item.Depth);
                if (depth != lastDepth)
                    device.SetDepthStencilState(lastDepth = depth);
            }
            lastKey = item.Key;
            lastState = item.State;
            current = &program;
            started = true;
        }
        // A mesh laid out as fewer copies than a batch holds ends its batch at its copies.
        force = program.WriteInstance(item, Graphics::Scratch.get()) || uint32_t(MeshInstanceCount) >= copies;
    }
    if (MeshInstanceCount > 0 && current)
        Graphics::FlushInstances(*current, VertexFor(*current, kind));
}

} // namespace

void Graphics::Submit(const Matrix4& world, int32_t row, int32_t mesh, const RenderData& data, int32_t queue)
{
    if (queue < 0 || queue >= DrawQueueCount)
        return;
    const MeshEntry* entry = FindMeshEntry({row, mesh});
    const int32_t type = data.ShaderType;
    if (!entry || type < 0 || size_t(type) >= Resources.Programs.size() ||
        !Resources.Programs[size_t(type)].WriteInstance)
        return;
    DrawItem item;
    item.Key = KeyTag | Cut12(entry->MeshBuffer) << 12 | (uint32_t(type) & Field12);
    const uint32_t blend = uint32_t(InTable(data.BlendState, BlendStateCount));
    item.State =
        StateTag | blend << 24 | Cut12(TextureViewOf(data.Texture2)) << 12 | Cut12(TextureViewOf(data.Texture1));
    item.Depth = uint32_t(InTable(data.DepthStencilState, DepthStencilStateCount));
    item.Colour[0] = data.Colour.r;
    item.Colour[1] = data.Colour.g;
    item.Colour[2] = data.Colour.b;
    item.Colour[3] = data.Colour.a;
    item.UV1[0] = data.UV1.x;
    item.UV1[1] = data.UV1.y;
    item.BoneCount = data.BoneCount;
    item.World = &world;
    const Vec3 ahead = Matrix4GetTranslation(world) - CameraPosition;
    item.ViewDepth = Vec3Dot(ahead, CameraForward);
    item.BoneNormalMatrices = data.BoneNormalMatrices;
    item.BoneMatrices = data.BoneMatrices;

    const bool cull = Culling && !data.BoneMatrices && type != int32_t(ShaderType::Skinned);
    const bool seen = !cull || !ViewCull.Outside(world, entry->Centre, entry->HalfExtents);
    const auto lit = [&] { return !cull || !ShadowCull.Outside(world, entry->Centre, entry->HalfExtents); };
    DrawQueueLists& lists = Resources.Queues[queue];
    if (!ShadowLight)
    {
        if (seen)
            lists.Main.push_back(item);
        return;
    }
    switch (data.ShadowFlags)
    {
    case ShadowCastBits:
        if (lit())
            lists.Casters.push_back(item);
        if (seen)
            lists.Main.push_back(item);
        break;
    case ShadowReceiveBits:
        if (seen)
            lists.Receivers.push_back(item);
        break;
    case ShadowCastBits | ShadowReceiveBits:
        if (lit())
            lists.Casters.push_back(item);
        if (seen)
            lists.Receivers.push_back(item);
        break;
    default:
        if (seen)
            lists.Main.push_back(item);
        break;
    }
}

void Graphics::DrawShadowCasters(int32_t queue)
{
    if (queue < 0 || queue >= DrawQueueCount || Resources.Queues[queue].Casters.empty())
        return;
    Device.BindShadowTarget();
    WalkList(Resources.Queues[queue].Casters, ListKind::Casters);
}

void Graphics::DrawQueue(int32_t queue)
{
    if (queue < 0 || queue >= DrawQueueCount)
        return;
    DrawQueueLists& lists = Resources.Queues[queue];
    // Opaque queues only: their picture does not depend on the order.
    if (queue < 2)
    {
        NearFirst(lists.Main);
        NearFirst(lists.Receivers);
    }
    WalkList(lists.Main, ListKind::Main);
    WalkList(lists.Receivers, ListKind::Receivers);
}

void Graphics::DrawOverlayQueue()
{
    if (Resources.Queues[0].Main.empty())
        return;
    if (!Resources.Programs.empty())
        BindPixelProgram(Resources.Programs[0].Main.DeviceIndex);
    WalkList(Resources.Queues[0].Main, ListKind::Overlay);
}

void Graphics::ClearQueue(int32_t queue)
{
    if (queue < 0 || queue >= DrawQueueCount)
        return;
    DrawQueueLists& lists = Resources.Queues[queue];
    lists.Main.clear();
    lists.Casters.clear();
    lists.Receivers.clear();
}

void Graphics::FlushInstances(const ShaderProgram&, const VertexVariant& variant)
{
    const uint32_t count = uint32_t(MeshInstanceCount);
    MeshInstanceCount = 0;
    const int32_t buffer = Device.CurrentMeshBuffer;
    // A program that failed to load, or a mesh buffer that is gone, draws nothing.
    if (count == 0 || Device.CurrentVertexProgram < 0 || buffer < 0 || size_t(buffer) >= Device.MeshBuffers.size())
        return;
    Device.UploadInstanceData(Scratch.get(), count * variant.InstanceSize);
    const MeshBuffer& mesh = Device.MeshBuffers[size_t(buffer)];
    // A batch of a mesh laid out as copies is one plain draw of that many copies: software
    // rasterisers run an instanced draw's vertex stage once per instance.
    if (variant.TakesCopies && mesh.Copies >= count)
        Device.Gpu()->DrawIndexedInstanced(mesh.IndexCount * count, 1);
    else
        Device.Gpu()->DrawIndexedInstanced(mesh.IndexCount, count);
    ++DrawCount;
}

void Graphics::BeginShadowPass()
{
    Device.Gpu()->ClearDepth(Device.ShadowMap, 1.0f);
    Device.BindShadowTarget();
}

void Graphics::BeginMainPass()
{
    Device.BindMainTarget();
    Device.Gpu()->SetTexture(platform::ShaderStage::Pixel, ShadowMapSlot, Device.ShadowMap);
}

void Graphics::SetRasterState(int32_t index)
{
    if (index != Device.CurrentRaster)
        Device.SetRasterState(index);
}
