/*
 * Creates, binds and releases the GPU objects behind the renderer, and collects the per-frame
 * constants on the CPU until they are uploaded. Init builds the fixed objects in order, the device
 * first because the other steps call it. During a frame the setters fill FrameData, ViewData and
 * the two matrices, BeginFrame uploads them, and the Bind and Begin methods switch between the
 * shadow, main, GUI and particle passes. Resources are handed out as table indices: a freed slot
 * is emptied and reused rather than erased, so the other indices stay valid. The Current fields
 * and ShadowTargetBound mirror what is bound and must change together with the bindings.
 */
#include "engine/graphics/device/GraphicsDevice.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

using platform::ShaderStage;

namespace
{

// Each row is a float4 position and a texture coordinate, 24 bytes. The rows run bottom left,
// bottom right, top left, top right, the order a triangle strip needs to cover the square.
constexpr float GUIQuadVertices[4][6] = {
    {-1, -1, 1, 1, 0, 0}, {1, -1, 1, 1, 1, 0}, {-1, 1, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 1}};
// Same strip order, but with only x and y before the texture coordinate: 16 bytes a row.
constexpr float ParticleQuadVertices[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}};

// Returns false so that a failing step of Init can print and leave in one statement.
bool Fail(const char* message)
{
    std::printf("%s\n", message);
    return false;
}

void SetFloat4(float out[4], const Vec3& v, float w)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = w;
}

// The highest-index free slot, or the end of the table.
template <typename T, typename IsFree>
size_t FreeSlot(const std::vector<T>& table, IsFree isFree)
{
    for (size_t i = table.size(); i-- > 0;)
        if (isFree(table[i]))
            return i;
    return table.size();
}

constexpr int ScrollLightSlot = 5;

// State indices come from scene files unchecked; anything outside the table is entry 0.
int32_t TableIndex(int32_t index, int32_t count) { return index >= 0 && index < count ? index : 0; }

}  // namespace

platform::GpuViewport LetterboxViewport(int width, int height, int windowWidth, int windowHeight)
{
    platform::GpuViewport viewport{0.0f, 0.0f, float(width), float(height), 0.0f, 1.0f};
    if (windowWidth <= 0 || windowHeight <= 0 || width <= 0 || height <= 0)
        return viewport;
    const float windowAspect = float(windowHeight) / float(windowWidth);
    const float gameAspect = float(height) / float(width);
    // The band shrinks by the difference of the aspects, not by their ratio. A 1280x720 game in a
    // 1280x800 window has aspects 0.5625 and 0.625, so g is 0.9375: the height becomes 675 and Y
    // is 22.5, cut to 22.
    float g = 1.0f - (windowAspect - gameAspect);
    // A window relatively wider than the game would push the band's top above the target.
    if (g > 1.0f)
        g = 1.0f;
    // Far taller windows would make the band's height negative; take the exact aspect band there.
    if (g <= 0.0f)
        g = gameAspect / windowAspect;
    viewport.Y = float(static_cast<int>((1.0f - g) * 0.5f * float(height)));
    viewport.Height = float(static_cast<int>(g * float(height)));
    return viewport;
}

GraphicsDevice::GraphicsDevice() = default;

// Also fine after a failed Init or an earlier Release, since Release returns at once when there is
// no device.
GraphicsDevice::~GraphicsDevice() { Release(); }

void GraphicsDevice::UseGpuDevice(std::unique_ptr<platform::GpuDevice> device) { GpuDevice = std::move(device); }

bool GraphicsDevice::Init(void* windowHandle, int width, int height)
{
    if (!CreateDeviceAndSwapChain(windowHandle, width, height))
        return Fail("Failed to create d3d11 device and swap chain.");
    if (!CreateBackBufferView())
        return Fail("Failed to initialize back buffer.");
    if (!CreateDepthBuffer(width, height))
        return Fail("Failed to initialize depth stencil views.");
    if (!CreateDepthStencilStates())
        return Fail("Failed to initialize depth stencil states.");
    SetViewport(width, height, true);
    CreateGUIQuad();
    CreateParticleQuad();
    if (!CreateRasterStates())
        return Fail("Failed to initialize raster states.");
    if (!CreateSamplerStates())
        return Fail("Failed to initialize sampler states.");
    if (!CreateBlendStates())
        return Fail("Failed to initialize blend states.");
    if (!CreateFrameBuffers())
        return Fail("Failed to initialize per frame buffers.");
    if (!InitShadowMap())
        return Fail("Failed to initialize shadow map.");
    return true;
}

bool GraphicsDevice::CreateDeviceAndSwapChain(void* windowHandle, int width, int height)
{
    // A device or compiler set beforehand is kept. Each default depends on the window handle
    // alone, so a device supplied by the caller but started without a window still gets the null
    // compiler.
    if (!GpuDevice)
        GpuDevice = windowHandle ? platform::CreateGlGpuDevice() : platform::CreateNullGpuDevice();
    if (!Compiler)
        Compiler = windowHandle ? platform::CreateHlslShaderCompiler() : platform::CreateNullShaderCompiler();
    return GpuDevice->Create(windowHandle, width, height);
}

bool GraphicsDevice::CreateBackBufferView()
{
    // The swap chain's colour target is the back buffer itself.
    int width = 0, height = 0;
    GpuDevice->GetSwapChainSize(width, height);
    HasBackBuffer = width > 0 && height > 0;
    return HasBackBuffer;
}

bool GraphicsDevice::CreateDepthBuffer(int width, int height)
{
    // Resize comes through here too, so the old buffer goes first; on the first call the handle is
    // still empty.
    GpuDevice->ReleaseTexture(DepthBuffer);
    DepthBuffer = GpuDevice->CreateTexture({width, height, 1, false, platform::TextureFormat::Depth32F}, {});
    return bool(DepthBuffer);
}

bool GraphicsDevice::CreateDepthStencilStates()
{
    using platform::Comparison;
    // The order must match the DepthStencilState enum, whose values are cast to indices into this
    // table. Entry 0 is only a placeholder: the loop starts at 1 and leaves that state null, which
    // stands for the default.
    const platform::DepthStencilDesc descs[DepthStencilStateCount] = {
        {},
        {true, false, Comparison::Less},
        {true, true, Comparison::LessEqual},
        {false, false, Comparison::Less},
    };
    // Stops at the first state that cannot be made; those already stored stay in the table until
    // Release.
    for (int i = 1; i < DepthStencilStateCount; ++i)
        if (!(DepthStencilStates[i] = GpuDevice->CreateDepthStencilState(descs[i])))
            return false;
    return true;
}

bool GraphicsDevice::CreateGUIQuad()
{
    GUIQuad = {GpuDevice->CreateBuffer(platform::BufferKind::Vertex, sizeof GUIQuadVertices, GUIQuadVertices, false),
               24, 0};
    return bool(GUIQuad.VertexBuffer);
}

bool GraphicsDevice::CreateParticleQuad()
{
    ParticleQuad = {GpuDevice->CreateBuffer(platform::BufferKind::Vertex, sizeof ParticleQuadVertices,
                                            ParticleQuadVertices, false),
                    16, 0};
    return bool(ParticleQuad.VertexBuffer);
}

bool GraphicsDevice::CreateRasterStates()
{
    using platform::CullMode;
    using platform::FillMode;
    // fill, cull, front counter-clockwise, depth bias, depth clip, scissor
    const platform::RasterDesc descs[RasterStateCount] = {
        {},
        {FillMode::Wireframe, CullMode::None, false, -1000, true, false},
        {FillMode::Solid, CullMode::None, false, 0, false, false},
        {FillMode::Solid, CullMode::Back, true, 0, false, false},
        {FillMode::Solid, CullMode::Back, false, 0, false, false},
        {FillMode::Solid, CullMode::Back, true, 0, false, true},
    };
    // Entry 0 is skipped and stays null, so an index that TableIndex rejects ends up at the
    // device's default state.
    for (int i = 1; i < RasterStateCount; ++i)
        if (!(RasterStates[i] = GpuDevice->CreateRasterState(descs[i])))
            return false;
    CurrentRaster = 0;
    return true;
}

bool GraphicsDevice::CreateSamplerStates()
{
    platform::SamplerDesc desc;  // wrap in u, v and w, LOD 0 to the largest float
    for (int i = 0; i < 3; ++i)
    {
        // Slot 0 filters linearly, slots 1 and 2 take the nearest texel.
        desc.Filtering = i == 0 ? platform::Filter::Linear : platform::Filter::Point;
        if (!(Samplers[i] = GpuDevice->CreateSampler(desc)))
            return false;
    }
    BindSamplers();
    return true;
}

// Kept apart from the creation because Resize clears the device state and has to bind the same
// samplers again.
void GraphicsDevice::BindSamplers()
{
    for (int i = 0; i < 3; ++i)
        GpuDevice->SetSampler(ShaderStage::Pixel, i, Samplers[i]);
}

bool GraphicsDevice::CreateBlendStates()
{
    using platform::BlendFactor;
    using platform::BlendOp;
    // Colour is source times alpha plus target times one minus alpha: a source alpha of 0.25 gives
    // a quarter of the source and three quarters of the target. The target's own alpha is replaced
    // by the source's.
    const platform::BlendDesc alpha{true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendOp::Add,
                                    BlendFactor::One, BlendFactor::Zero, BlendOp::Add, 0x0F};
    // The target keeps its full colour and the source, scaled by its alpha, is added on top, so
    // drawing order does not change the sum until it saturates. Alpha values add up as well.
    const platform::BlendDesc additive{true, BlendFactor::SrcAlpha, BlendFactor::One, BlendOp::Add,
                                       BlendFactor::One, BlendFactor::One, BlendOp::Add, 0x0F};
    BlendStates[1] = GpuDevice->CreateBlendState(alpha);
    BlendStates[2] = GpuDevice->CreateBlendState(additive);
    CurrentBlend = 0;
    return BlendStates[1] && BlendStates[2];
}

bool GraphicsDevice::CreateFrameBuffers()
{
    // Both buffers start without contents and are marked for updating; BeginFrame fills them from
    // FrameData and ViewData.
    FrameBuffer = GpuDevice->CreateBuffer(platform::BufferKind::Constant, sizeof(FrameConstants), nullptr, true);
    ViewBuffer = GpuDevice->CreateBuffer(platform::BufferKind::Constant, sizeof(ViewConstants), nullptr, true);
    // Set once here and sent again with every upload of FrameData, so code that resets the whole
    // struct would lose them.
    FrameData.SpecularPower = 10.0f;
    FrameData.SpecularStrength = 4.0f;
    FrameData.ShadowBias = 0.0005f;
    return FrameBuffer && ViewBuffer;
}

bool GraphicsDevice::InitShadowMap()
{
    // The size has to be in FrameData before CreateShadowMap, which reads it from there; the pixel
    // programs get the same numbers.
    FrameData.ShadowMapWidth = 1024.0f;
    FrameData.ShadowMapHeight = 1024.0f;
    return CreateShadowMap();
}

bool GraphicsDevice::CreateShadowMap()
{
    // The old map is released and its handle emptied before the size is checked, so a failure
    // leaves no map instead of a handle to a released one.
    GpuDevice->ReleaseTexture(ShadowMap);
    ShadowMap = {};
    // The width gives both sides of the square map, and the fraction is dropped: 1024.9 makes
    // 1024.
    const int size = static_cast<int>(FrameData.ShadowMapWidth);
    if (size <= 0)
        return false;
    ShadowMap = GpuDevice->CreateTexture({size, size, 1, false, platform::TextureFormat::Depth32F}, {});
    if (!ShadowMap)
        return false;
    ShadowViewport = {0.0f, 0.0f, float(size), float(size), 0.0f, 1.0f};
    return true;
}

void GraphicsDevice::SetViewport(int width, int height, bool letterbox)
{
    int windowWidth = 0, windowHeight = 0;
    // Zero sizes tell LetterboxViewport to return the full viewport. This covers a call without
    // letterbox, a missing device and a window whose size cannot be read.
    if (!letterbox || !GpuDevice || !GpuDevice->GetWindowOuterSize(windowWidth, windowHeight))
        windowWidth = windowHeight = 0;
    // Stored as well as bound, because BindMainTarget needs it to leave the shadow map's viewport.
    MainViewport = LetterboxViewport(width, height, windowWidth, windowHeight);
    if (GpuDevice)
        GpuDevice->SetViewport(MainViewport);
    // The clear colour is the scene's background; a mode change or resize keeps it.
}

bool GraphicsDevice::Resize(int width, int height)
{
    if (!GpuDevice)
        return false;
    Width = width;
    Height = height;
    GpuDevice->ClearState();
    // The cleared state is every table's entry 0; the front-end compares with these.
    CurrentRaster = 0;
    CurrentBlend = 0;
    ShadowTargetBound = false;
    // The order matters: the back buffer's size is read after the swap chain has changed, and the
    // depth buffer is replaced only once the swap chain has taken the new size, so a refusal
    // leaves the old pair matching.
    const bool resized =
        GpuDevice->ResizeSwapChain(width, height) && CreateBackBufferView() && CreateDepthBuffer(width, height);
    // All three samplers (the shadow lookup uses slot 2) and the scrolling light, which the
    // reset unbound, also when the old swap chain stays.
    BindSamplers();
    BindTextureView(ScrollLightSlot, ScrollLightView);
    if (!resized)
        return false;
    SetViewport(width, height, true);
    return true;
}

// Call it after the frame's camera, lights and shadow camera are set: the uploads copy FrameData
// and ViewData as they are now, and a later change waits for the next call.
void GraphicsDevice::BeginFrame()
{
    const float clear[4] = {ClearColour.r, ClearColour.g, ClearColour.b, ClearColour.a};
    GpuDevice->ClearBackBuffer(clear);
    // 1.0 is the far end of the depth range, so the first surface drawn at a pixel passes a Less
    // test.
    GpuDevice->ClearDepth(DepthBuffer, 1.0f);
    GpuDevice->UpdateBuffer(FrameBuffer, &FrameData, sizeof FrameData);
    GpuDevice->SetConstantBuffer(ShaderStage::Pixel, 1, FrameBuffer);
    SetDepthStencilState(0);
    // Combined here rather than in the setters, so SetView and SetProjection may come in either
    // order. The transpose turns the product into the layout the shader block declares.
    ViewData.ViewProjection = Matrix4Transpose(Matrix4Product(ViewMatrix, ProjectionMatrix));
    GpuDevice->UpdateBuffer(ViewBuffer, &ViewData, sizeof ViewData);
    GpuDevice->SetConstantBuffer(ShaderStage::Vertex, 0, ViewBuffer);
    // The GUI and particle passes leave the topology at strips, which would garble the indexed
    // meshes of the next frame.
    GpuDevice->SetTopology(platform::Topology::TriangleList);
}

void GraphicsDevice::SetScreenMatrix(int width, int height)
{
    // Maps x to x / width - 1 and y likewise. With a width of 1280, 0 goes to -1, 1280 to 0 and
    // 2560 to 1, hence the doubled pixels. The offsets sit in m[3] and m[7], where the transposed
    // matrices of this block have theirs, so no transpose follows. Clearing m[10] flattens z.
    Matrix4& m = ViewData.Screen;
    m = Matrix4Identity();
    m.m[0] = 1.0f / float(width);
    m.m[3] = -1.0f;
    m.m[5] = 1.0f / float(height);
    m.m[7] = -1.0f;
    m.m[10] = 0.0f;
}

// The eye goes into both blocks, since the pixel and the vertex programs each read their own. The
// matrix is built from eye, forward and up; right is only passed on to the vertex programs.
void GraphicsDevice::SetView(const Vec3& eye, const Vec3& right, const Vec3& up, const Vec3& forward)
{
    FrameData.Eye[0] = eye.x;
    FrameData.Eye[1] = eye.y;
    FrameData.Eye[2] = eye.z;
    SetFloat4(ViewData.Eye, eye, 1.0f);
    SetFloat4(ViewData.CamUp, up, 1.0f);
    SetFloat4(ViewData.CamRight, right, 1.0f);
    ViewMatrix = Matrix4LookTo(eye, forward, up);
}

void GraphicsDevice::SetProjection(float fieldOfView, float aspect, float nearZ, float farZ)
{
    ProjectionMatrix = Matrix4PerspectiveFov(fieldOfView, aspect, nearZ, farZ);
}

void GraphicsDevice::SetShadowCamera(const Vec3& eye, const Vec3& direction, const Vec3& up, float nearZ, float farZ,
                                     float width, float height)
{
    FrameData.ShadowOn = 1;
    Matrix4 lightView = Matrix4LookTo(eye, direction, up);
    // A box centred on the shadow camera's axis: a width of 40 covers -20 to 20. Being
    // orthographic, it keeps the light's rays parallel.
    Matrix4 lightProjection = Matrix4OrthoOffCenter(-width / 2, width / 2, -height / 2, height / 2, nearZ, farZ);
    ViewData.LightViewProjection = Matrix4Transpose(Matrix4Product(lightView, lightProjection));
}

void GraphicsDevice::BindMainTarget()
{
    // The viewport is set only when coming from the shadow map; repeated calls in the main pass
    // leave it alone.
    if (ShadowTargetBound)
    {
        GpuDevice->SetViewport(MainViewport);
        ShadowTargetBound = false;
    }
    GpuDevice->SetRenderTargets(true, DepthBuffer);
    // Forgets the bound mesh and vertex program. Until a program is current again,
    // UploadInstanceData does nothing.
    CurrentMeshBuffer = -1;
    CurrentVertexProgram = -1;
}

void GraphicsDevice::BindShadowTarget()
{
    // Pixel slot 2 is emptied before the shadow map becomes the depth target, because a texture
    // must not be read and written in the same pass.
    GpuDevice->SetTexture(ShaderStage::Pixel, 2, {});
    if (!ShadowTargetBound)
    {
        GpuDevice->SetViewport(ShadowViewport);
        ShadowTargetBound = true;
    }
    // With no colour target and no pixel shader, the pass writes depth alone.
    GpuDevice->SetRenderTargets(false, ShadowMap);
    SetDepthStencilState(0);
    GpuDevice->SetShader(ShaderStage::Pixel, {});
}

void GraphicsDevice::BeginGUIQuads()
{
    GpuDevice->SetTopology(platform::Topology::TriangleStrip);
    GpuDevice->SetVertexBuffer(0, GUIQuad.VertexBuffer, GUIQuad.Stride, GUIQuad.Offset);
    // The four strip vertices are drawn without indices, so a mesh drawn after this needs its
    // index buffer bound again.
    GpuDevice->SetIndexBuffer({});
    SetDepthStencilState(int32_t(DepthStencilState::NoDepth));
}

void GraphicsDevice::BeginParticleQuads()
{
    GpuDevice->SetTopology(platform::Topology::TriangleStrip);
    // Particles are hidden by nearer scene geometry but write no depth, so they do not cut holes
    // into one another.
    SetDepthStencilState(int32_t(DepthStencilState::TestNoWrite));
    GpuDevice->SetVertexBuffer(0, ParticleQuad.VertexBuffer, ParticleQuad.Stride, ParticleQuad.Offset);
    GpuDevice->SetIndexBuffer({});
}

void GraphicsDevice::UploadInstanceData(const void* data, uint32_t byteCount)
{
    if (CurrentVertexProgram < 0 || size_t(CurrentVertexProgram) >= VertexPrograms.size())
        return;
    const VertexProgramRecord& program = VertexPrograms[CurrentVertexProgram];
    // On failure the method leaves before binding, so vertex resource slot 0 keeps what it had.
    if (!GpuDevice->UpdateBuffer(program.InstanceBuffer, data, byteCount))
        return;
    GpuDevice->SetShaderBuffer(ShaderStage::Vertex, 0, program.InstanceBuffer);
}

bool GraphicsDevice::CreateMeshBuffers(const void* vertexData, uint32_t stride, uint32_t vertexCount,
                                       const uint32_t* indexData, uint32_t indexCount, int32_t& outIndex,
                                       uint32_t copies)
{
    // The copy number is written into the position's w at bytes 12 to 15, so a vertex shorter than
    // 16 bytes cannot carry it and gets a single copy.
    if (copies < 1 || !GpuDevice->PrefersMeshCopies() || stride < 16)
        copies = 1;
    // Sizes are worked out in 64 bits because the device takes 32-bit counts. 2,000,000 vertices
    // of 40 bytes in 64 copies are 5,120,000,000 bytes and are refused; in 32 bits they would wrap
    // to 825,032,704. The vertex total is checked too, as the shifted indices must fit 32 bits.
    const uint64_t vertexBytes = uint64_t(stride) * vertexCount, indexBytes = uint64_t(indexCount) * 4;
    if (vertexBytes * copies > UINT32_MAX || indexBytes * copies > UINT32_MAX ||
        uint64_t(vertexCount) * copies > UINT32_MAX)
        return false;
    // Declared outside the block because vertexData and indexData point into them until the
    // buffers have been created.
    std::vector<uint8_t> copiedVertices;
    std::vector<uint32_t> copiedIndices;
    if (copies > 1)
    {
        copiedVertices.resize(size_t(vertexBytes) * copies);
        copiedIndices.resize(size_t(indexCount) * copies);
        for (uint32_t c = 0; c < copies; ++c)
        {
            uint8_t* to = copiedVertices.data() + size_t(vertexBytes) * c;
            std::memcpy(to, vertexData, size_t(vertexBytes));
            // Numbers count from 1. In a mesh of 4 vertices the third copy (c = 2) gets w = 3, and
            // its index 3 becomes 3 + 2 * 4 = 11.
            const float number = float(c + 1);
            for (uint32_t v = 0; v < vertexCount; ++v)
                std::memcpy(to + size_t(v) * stride + 12, &number, sizeof number);
            for (uint32_t i = 0; i < indexCount; ++i)
                copiedIndices[size_t(c) * indexCount + i] = indexData[i] + c * vertexCount;
        }
        vertexData = copiedVertices.data();
        indexData = copiedIndices.data();
    }
    MeshBuffer record{GpuDevice->CreateBuffer(platform::BufferKind::Vertex, uint32_t(vertexBytes * copies), vertexData,
                                              false),
                      {}, stride, indexCount, copies};
    if (!record.VertexBuffer)
        return false;
    record.IndexBuffer =
        GpuDevice->CreateBuffer(platform::BufferKind::Index, uint32_t(indexBytes * copies), indexData, false);
    // A mesh needs both buffers, so the vertex buffer is given back; no slot is taken and outIndex
    // is not written.
    if (!record.IndexBuffer)
    {
        GpuDevice->ReleaseBuffer(record.VertexBuffer);
        return false;
    }
    // A null vertex buffer is what marks a slot as free, which is why ReleaseMeshBuffers resets
    // the whole record.
    size_t slot = FreeSlot(MeshBuffers, [](const MeshBuffer& m) { return !m.VertexBuffer; });
    if (slot == MeshBuffers.size())
        MeshBuffers.push_back(record);
    else
        MeshBuffers[slot] = record;
    outIndex = int32_t(slot);
    return true;
}

void GraphicsDevice::ReleaseMeshBuffers(int32_t index)
{
    if (index < 0 || size_t(index) >= MeshBuffers.size())
        return;
    MeshBuffer& record = MeshBuffers[index];
    GpuDevice->ReleaseBuffer(record.VertexBuffer);
    GpuDevice->ReleaseBuffer(record.IndexBuffer);
    record = {};
}

bool GraphicsDevice::CreateGlyphTexture(const GlyphImage& image, platform::GpuTexture& texture)
{
    const platform::TextureData data{image.Pixels, image.RowPitch};
    // Made under a local handle so that the caller's texture stays as it was on failure. The
    // texture is not entered in GlyphTextures here. A8 takes one byte per pixel.
    platform::GpuTexture made =
        GpuDevice->CreateTexture({image.Width, image.Height, 1, false, platform::TextureFormat::A8}, {&data, 1});
    if (!made)
        return false;
    texture = made;
    return true;
}

// Every mesh and view index given out before this call is void afterwards, since the tables are
// emptied and numbering starts again.
void GraphicsDevice::ReleaseSceneResources()
{
    if (!GpuDevice)
        return;
    for (MeshBuffer& record : MeshBuffers)
    {
        GpuDevice->ReleaseBuffer(record.VertexBuffer);
        GpuDevice->ReleaseBuffer(record.IndexBuffer);
    }
    MeshBuffers.clear();
    for (platform::GpuTexture view : TextureViews)
        GpuDevice->ReleaseTexture(view);
    TextureViews.clear();
    for (GlyphTexture& glyph : GlyphTextures)
        GpuDevice->ReleaseTexture(glyph.Texture);
    GlyphTextures.clear();
    CurrentMeshBuffer = -1;
    // Run after the views are gone: -1 unbinds the slot and keeps a later Resize from binding an
    // old index that a new view may have taken.
    BindScrollLightView(-1);
}

// Uses the device without a check; Release makes sure there is one.
void GraphicsDevice::ReleaseDeviceObjects()
{
    platform::GpuDevice& gpu = *GpuDevice;
    for (PixelProgramRecord& program : PixelPrograms)
    {
        gpu.ReleaseShader(program.Shader);
        gpu.ReleaseBuffer(program.ConstantBuffer);
    }
    PixelPrograms.clear();
    for (VertexProgramRecord& program : VertexPrograms)
    {
        gpu.ReleaseShader(program.Shader);
        gpu.ReleaseInputLayout(program.Layout);
        gpu.ReleaseBuffer(program.InstanceBuffer);
    }
    VertexPrograms.clear();
    gpu.ReleaseBuffer(GUIQuad.VertexBuffer);
    gpu.ReleaseBuffer(ParticleQuad.VertexBuffer);
    GUIQuad = {};
    ParticleQuad = {};
    // The exchange empties the member as its old handle is released, so no table keeps a handle to
    // a dead object.
    for (auto& state : RasterStates)
        gpu.ReleaseRasterState(std::exchange(state, {}));
    for (auto& state : BlendStates)
        gpu.ReleaseBlendState(std::exchange(state, {}));
    for (auto& state : DepthStencilStates)
        gpu.ReleaseDepthStencilState(std::exchange(state, {}));
    for (auto& sampler : Samplers)
        gpu.ReleaseSampler(std::exchange(sampler, {}));
    gpu.ReleaseBuffer(std::exchange(FrameBuffer, {}));
    gpu.ReleaseBuffer(std::exchange(ViewBuffer, {}));
    gpu.ReleaseTexture(std::exchange(ShadowMap, {}));
    gpu.ReleaseTexture(std::exchange(DepthBuffer, {}));
    HasBackBuffer = false;
}

void GraphicsDevice::Release()
{
    if (!GpuDevice)
        return;
    // The device goes after everything made from it, because each release is a call on it.
    ReleaseSceneResources();
    ReleaseDeviceObjects();
    GpuDevice.reset();
    Compiler.reset();
}

// CurrentRaster records the entry really bound: an index of 9 binds entry 0 and is remembered as
// 0. SetBlendState does the same.
void GraphicsDevice::SetRasterState(int32_t index)
{
    index = TableIndex(index, RasterStateCount);
    GpuDevice->SetRasterState(RasterStates[index]);
    CurrentRaster = index;
}

void GraphicsDevice::SetBlendState(int32_t index)
{
    index = TableIndex(index, BlendStateCount);
    GpuDevice->SetBlendState(BlendStates[index]);
    CurrentBlend = index;
}

void GraphicsDevice::SetDepthStencilState(int32_t index)
{
    GpuDevice->SetDepthStencilState(DepthStencilStates[TableIndex(index, DepthStencilStateCount)]);
}

// The table takes the view over; it is released by ReleaseTextureView or with the scene's
// resources. A null view would leave its slot counting as free.
int32_t GraphicsDevice::AddTextureView(platform::GpuTexture view)
{
    size_t slot = FreeSlot(TextureViews, [](platform::GpuTexture t) { return !t; });
    if (slot == TextureViews.size())
        TextureViews.push_back(view);
    else
        TextureViews[slot] = view;
    return int32_t(slot);
}

void GraphicsDevice::ReleaseTextureView(int32_t viewIndex)
{
    // The device is checked too, so views may still be given back after Release.
    if (!GpuDevice || viewIndex < 0 || size_t(viewIndex) >= TextureViews.size() || !TextureViews[viewIndex])
        return;
    GpuDevice->ReleaseTexture(TextureViews[viewIndex]);
    TextureViews[viewIndex] = {};
}

void GraphicsDevice::BindTextureView(int slot, int32_t viewIndex)
{
    // Stays null for an index outside the table, and a freed slot holds null as well; either way
    // the slot is unbound.
    platform::GpuTexture view;
    if (viewIndex >= 0 && size_t(viewIndex) < TextureViews.size())
        view = TextureViews[viewIndex];
    GpuDevice->SetTexture(ShaderStage::Pixel, slot, view);
}

void GraphicsDevice::BindScrollLightView(int32_t viewIndex)
{
    // Remembered even without a device, since Resize binds the slot again from this index.
    ScrollLightView = viewIndex;
    if (GpuDevice)
        BindTextureView(ScrollLightSlot, viewIndex);
}

void GraphicsDevice::BindMeshBuffer(int32_t index)
{
    MeshBuffer record;
    if (index >= 0 && size_t(index) < MeshBuffers.size())
        record = MeshBuffers[index];
    GpuDevice->SetVertexBuffer(0, record.VertexBuffer, record.Stride, 0);
    GpuDevice->SetIndexBuffer(record.IndexBuffer);
    // A freed slot or an unknown index has bound null buffers, so the record says -1 rather than
    // the index asked for.
    CurrentMeshBuffer = record.VertexBuffer ? index : -1;
}
