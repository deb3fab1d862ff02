#pragma once
// The renderer's one device wrapper. It owns every device object the renderer uses: the GPU
// device and its swap chain, the depth buffer, the fixed tables of raster, blend and depth-stencil
// states, three samplers, the shadow map, the two constant buffers every frame uploads (with their
// CPU copies), the texture-view, glyph-texture and mesh-buffer tables, the vertex- and
// pixel-program tables, the GUI and particle quads, and the main and shadow viewports. It knows
// nothing of scenes; the front-end decides what is drawn and when. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math/Color.h"
#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Vec3.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/gpu/ShaderCompiler.h"

struct VertexVariant;
struct PixelVariant;

enum class BlendState : int32_t
{
    None = 0,
    AlphaBlend = 1,
    Additive = 2,
};

enum class DepthStencilState : int32_t
{
    Default = 0,
    TestNoWrite = 1,
    LessEqual = 2,
    NoDepth = 3,
};

constexpr int32_t RasterStateCount = 6;
constexpr int32_t BlendStateCount = 3;
constexpr int32_t DepthStencilStateCount = 4;

// Light records as the pixel programs read them (copied byte for byte by the front-end).
struct DirectionalLightRecord
{
    float Direction[3];
    float One;  // 1.0
    float Colour[3];
    float Intensity;
};

struct PointLightRecord
{
    float Position[3];
    float Range;
    float Colour[3];
    float Intensity;
};

struct SpotLightRecord
{
    float Position[3];
    float Range;
    float Colour[3];
    float Intensity;
    float Direction[3];
    float CosCone;  // cosine of the whole cone angle
};

// Uniform block "FrameConstants" of the pixel programs: constant-buffer slot 1, std140, 608 bytes.
struct FrameConstants
{
    DirectionalLightRecord Directional[2];  // 0
    PointLightRecord Point[8];              // 64
    SpotLightRecord Spot[4];                // 320
    float Ambient[4];                       // 512: r, g, b, 1
    float Eye[3];                           // 528
    float SpecularPower;                    // 540: 10.0
    float SpecularStrength;                 // 544: 4.0
    float ShadowBias;                       // 548: 0.0005
    int32_t ShadowOn;                       // 552: 1 from the first shadow camera on
    int32_t DirectionalCount;               // 556
    int32_t PointCount;                     // 560
    int32_t SpotCount;                      // 564
    float ShadowMapWidth;                   // 568
    float ShadowMapHeight;                  // 572
    float ScrollOffset[2];                  // 576: of the scrolling light texture
    float ScrollInvTile[2];                 // 584
    float ScrollColour[4];                  // 592
};
static_assert(sizeof(FrameConstants) == 608);
static_assert(offsetof(FrameConstants, Ambient) == 512 && offsetof(FrameConstants, Eye) == 528);
static_assert(offsetof(FrameConstants, ShadowOn) == 552 && offsetof(FrameConstants, ShadowMapWidth) == 568);
static_assert(offsetof(FrameConstants, ScrollColour) == 592);

// Uniform block "ViewConstants" of the vertex programs: constant-buffer slot 0, std140, 240 bytes.
// The matrices are stored for row_major declarations.
struct ViewConstants
{
    Matrix4 ViewProjection;       // 0: transpose(view x projection)
    Matrix4 Screen;               // 64: doubled game pixels to clip space
    Matrix4 LightViewProjection;  // 128: of the shadow camera
    float Eye[4];                 // 192: w 1
    float CamUp[4];               // 208: w 1
    float CamRight[4];            // 224: w 1
};
static_assert(sizeof(ViewConstants) == 240);
static_assert(offsetof(ViewConstants, Eye) == 192 && offsetof(ViewConstants, CamRight) == 224);

struct MeshBuffer
{
    platform::GpuBuffer VertexBuffer;  // null: a free slot
    platform::GpuBuffer IndexBuffer;   // 32-bit indices
    uint32_t Stride = 0;
    uint32_t IndexCount = 0;  // of one copy
    // Copies of the mesh laid one after another, each vertex's position w holding its copy's number
    // plus one, so a batch of instances can be one draw of that many copies (1: the mesh alone).
    uint32_t Copies = 1;
};

struct QuadBuffer
{
    platform::GpuBuffer VertexBuffer;
    uint32_t Stride = 0;
    uint32_t Offset = 0;
};

struct GlyphImage
{
    int Width = 0;
    int Height = 0;
    int RowPitch = 0;  // bytes
    const uint8_t* Pixels = nullptr;
};

// A glyph's texture is also the view the text pass binds.
struct GlyphTexture
{
    platform::GpuTexture Texture;
};

struct VertexProgramRecord
{
    std::string Name;
    platform::GpuShader Shader;
    platform::GpuInputLayout Layout;
    platform::GpuBuffer InstanceBuffer;  // float4 elements, read at vertex resource slot 0
};

struct PixelProgramRecord
{
    std::string Name;
    platform::GpuShader Shader;
    platform::GpuBuffer ConstantBuffer;  // none when the program has no constants of its own
};

// The main viewport for the game resolution shown in a window of the given outer size: a band
// of the game's height that makes up for the window's aspect. It never leaves the target: a
// window relatively wider than the game gets the full viewport, and a far taller one the exact
// aspect band. A size of 0 (no window) gives the full viewport.
platform::GpuViewport LetterboxViewport(int width, int height, int windowWidth, int windowHeight);

// The input layout of a vertex program: one element per input of its signature that is not a
// system value, in order. Each takes three numbers from the layout file's text (input slot;
// class, 0 per vertex and 1 per instance; instance step rate), all 0 without a file or past its
// end, and the running offset of its class. False for an input no element format fits or a
// class other than 0 and 1.
bool MakeInputElements(std::span<const platform::ShaderInput> inputs, const std::string* layoutText,
                       std::vector<platform::InputElement>& elements);

class GraphicsDevice
{
public:
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // The GPU device Init sets up; without one, Init takes the OpenGL device for a window and
    // the null device when there is no window.
    void UseGpuDevice(std::unique_ptr<platform::GpuDevice> device);
    platform::GpuDevice* Gpu() const { return GpuDevice.get(); }

    // Sets everything up on the window at the game resolution. The first failing step prints its
    // line on standard output and gives false; what was made so far stays until Release.
    bool Init(void* windowHandle, int width, int height);

    // The main viewport, with or without the letterbox, bound; the clear colour becomes black.
    void SetViewport(int width, int height, bool letterbox);
    // The swap chain and depth buffer at a new size. False when the swap chain cannot take it;
    // the old one then stays.
    bool Resize(int width, int height);

    // Clears the targets, uploads both constant buffers and binds them. Binds no render target.
    void BeginFrame();
    void SetScreenMatrix(int width, int height);
    void SetView(const Vec3& eye, const Vec3& right, const Vec3& up, const Vec3& forward);
    void SetProjection(float fieldOfView, float aspect, float nearZ, float farZ);
    void SetShadowCamera(const Vec3& eye, const Vec3& direction, const Vec3& up, float nearZ, float farZ,
                         float width, float height);

    // The shadow map at the size in FrameData (truncated); false, with no map, when it cannot be made.
    bool CreateShadowMap();
    bool InitShadowMap();

    void BindMainTarget();
    void BindShadowTarget();
    void BeginGUIQuads();
    void BeginParticleQuads();
    // Into the instance buffer of the current vertex program; nothing without one, or when the
    // data would not fit.
    void UploadInstanceData(const void* data, uint32_t byteCount);

    // Static vertex and 32-bit index buffers in the highest free mesh-buffer slot (or a new one).
    // Vertices start with a float4 position. Up to copies of the mesh are laid out where the
    // device prefers copies to instances (see MeshBuffer), else one.
    bool CreateMeshBuffers(const void* vertexData, uint32_t stride, uint32_t vertexCount, const uint32_t* indexData,
                           uint32_t indexCount, int32_t& outIndex, uint32_t copies = 1);
    void ReleaseMeshBuffers(int32_t index);
    bool CreateGlyphTexture(const GlyphImage& image, platform::GpuTexture& texture);

    // Scene-lifetime resources: mesh buffers, texture views, glyph textures.
    void ReleaseSceneResources();
    // Everything, then the GPU device itself.
    void Release();

    // Shader programs (GraphicsDevicePrograms.cpp). Without a compiler set, Init takes the HLSL
    // compiler for the OpenGL device and the null compiler for the null device.
    void UseShaderCompiler(std::unique_ptr<platform::ShaderCompiler> compiler);
    // The index of the record with the variant's base name, else of a new record: the program
    // (entered without shader or layout when it cannot be loaded) and its instance buffer, whose
    // first contents come from scratch. -1 when the instance buffer cannot be made.
    int32_t AddVertexProgram(const VertexVariant& variant, const void* scratch);
    int32_t AddPixelProgram(const PixelVariant& variant);
    // Compile a "vs" ("ps") file with entry point VS (PS). A failure prints the compiler's text
    // (or "Shader not found!") on standard error and "Failed to compile shader: " and the path.
    bool CompileVertexProgram(const std::string& path, platform::CompiledShader& code);
    bool CompilePixelProgram(const std::string& path, platform::CompiledShader& code);

    // State-table entries; indices outside a table (scene data is not checked) bind entry 0.
    void SetRasterState(int32_t index);
    void SetBlendState(int32_t index);
    void SetDepthStencilState(int32_t index);

    // A texture view into the highest free slot of the view table, or a new one; its index.
    int32_t AddTextureView(platform::GpuTexture view);
    // Releases the view at the index and frees its slot; a free or unknown index is ignored.
    void ReleaseTextureView(int32_t viewIndex);
    // The view at a pixel-shader resource slot; an unknown index binds none.
    void BindTextureView(int slot, int32_t viewIndex);
    // The mesh buffer's vertex and index buffers; an unknown index binds none.
    void BindMeshBuffer(int32_t index);
    // The scrolling light texture's view at pixel-shader resource slot 5 (-1: none). It stays
    // bound through every draw and is bound again after a resize; the scene's views going at
    // unload take it with them.
    void BindScrollLightView(int32_t viewIndex);

    Matrix4 ViewMatrix;
    Matrix4 ProjectionMatrix;
    Color ClearColour{0.0f, 0.0f, 0.0f, 1.0f};
    FrameConstants FrameData{};
    ViewConstants ViewData{};
    int32_t CurrentRaster = 0;
    int32_t CurrentBlend = 0;
    std::vector<platform::GpuTexture> TextureViews;  // a null entry is a free slot
    std::vector<GlyphTexture> GlyphTextures;
    std::vector<MeshBuffer> MeshBuffers;
    int32_t CurrentMeshBuffer = -1;
    int32_t ScrollLightView = -1;
    int32_t CurrentVertexProgram = -1;
    QuadBuffer GUIQuad;
    QuadBuffer ParticleQuad;
    bool HasBackBuffer = false;
    platform::GpuTexture DepthBuffer;  // also its shader view, never bound
    platform::GpuSampler Samplers[3];
    platform::GpuBuffer FrameBuffer;  // FrameConstants
    platform::GpuBuffer ViewBuffer;   // ViewConstants
    platform::GpuTexture ShadowMap;
    std::vector<VertexProgramRecord> VertexPrograms;
    std::vector<PixelProgramRecord> PixelPrograms;
    platform::GpuRasterState RasterStates[RasterStateCount];  // entry 0 null: the default state
    platform::GpuBlendState BlendStates[BlendStateCount];
    platform::GpuDepthStencilState DepthStencilStates[DepthStencilStateCount];
    bool ShadowTargetBound = false;
    int32_t Width = 1280;
    int32_t Height = 720;
    platform::GpuViewport MainViewport;
    platform::GpuViewport ShadowViewport;

private:
    bool CreateDeviceAndSwapChain(void* windowHandle, int width, int height);
    bool CreateBackBufferView();
    bool CreateDepthBuffer(int width, int height);
    bool CreateDepthStencilStates();
    bool CreateGUIQuad();
    bool CreateParticleQuad();
    bool CreateRasterStates();
    bool CreateSamplerStates();
    void BindSamplers();
    bool CreateBlendStates();
    bool CreateFrameBuffers();
    void ReleaseDeviceObjects();
    bool CompileProgram(const std::string& path, platform::ShaderStage stage, platform::CompiledShader& code);
    bool LoadVertexProgram(const std::string& baseName, VertexProgramRecord& record);
    bool LoadPixelProgram(const std::string& baseName, PixelProgramRecord& record);
    bool BuildInputLayout(const std::string& layoutPath, const platform::CompiledShader& code,
                          platform::GpuInputLayout& layout);

    std::unique_ptr<platform::GpuDevice> GpuDevice;
    std::unique_ptr<platform::ShaderCompiler> Compiler;
};
