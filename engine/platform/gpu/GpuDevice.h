#pragma once
// The GPU device: buffers, textures, state objects, shaders, draws and a swap chain, in the terms
// the renderer was written for (Direct3D 11). The engine keeps Direct3D's conventions: depth 0..1,
// row 0 of every target and texture is the top row, pixel-shader and vertex-shader resource slots
// are separate, samplers are bound per slot, and the clockwise triangle is the front face. The
// back ends adapt: GlGpuDevice (OpenGL 4.5 core) and NullGpuDevice (no GPU; records every call).
//
// Objects are small handles; the null handle (Id 0) stands for "none", and for a state object
// it means Direct3D's default state. A handle is valid until its Release call or the device's
// destruction. All calls come from the thread that created the device.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform
{

struct GpuBuffer { uint32_t Id = 0; explicit operator bool() const { return Id != 0; } };
struct GpuTexture { uint32_t Id = 0; explicit operator bool() const { return Id != 0; } };
struct GpuSampler { uint32_t Id = 0; explicit operator bool() const { return Id != 0; } };
struct GpuRasterState { uint32_t Id = 0; explicit operator bool() const { return Id != 0; } };
struct GpuBlendState { uint32_t Id = 0; explicit operator bool() const { return Id != 0; } };
struct GpuDepthStencilState { uint32_t Id = 0; explicit operator bool() const { return Id != 0; } };
struct GpuShader { uint32_t Id = 0; explicit operator bool() const { return Id != 0; } };
struct GpuInputLayout { uint32_t Id = 0; explicit operator bool() const { return Id != 0; } };

enum class ShaderStage : uint8_t { Vertex, Pixel };

// Resource slots per stage, as Direct3D counts them.
constexpr int GpuConstantSlots = 14;
constexpr int GpuResourceSlots = 16;
constexpr int GpuSamplerSlots = 16;
constexpr int GpuVertexSlots = 2;

enum class BufferKind : uint8_t
{
    Vertex,
    Index,     // 32-bit indices
    Constant,  // a uniform block, std140
    Instance,  // read by vertex programs as float4 elements (Buffer<float4>)
};

enum class TextureFormat : uint8_t
{
    RGBA8,     // 8-bit unsigned normalised r, g, b, a
    A8,        // one 8-bit channel, sampled as alpha (0, 0, 0, a)
    Depth32F,  // a depth target that shaders sample as (depth, 0, 0, 1)
    BC1,       // 4x4 blocks of 8 bytes, 1-bit alpha
    BC2,       // 4x4 blocks of 16 bytes, 4-bit alpha
    BC3,       // 4x4 blocks of 16 bytes, interpolated alpha
    BC4,       // 4x4 blocks of 8 bytes, one channel (r, 0, 0, 1)
    BC5,       // 4x4 blocks of 16 bytes, two channels (r, g, 0, 1)
    BC6H,      // 4x4 blocks of 16 bytes, unsigned half-float r, g, b
    BC6HSigned,
    BC7,       // 4x4 blocks of 16 bytes, r, g, b, a
};

constexpr bool IsBlockFormat(TextureFormat format)
{
    return format >= TextureFormat::BC1;
}

struct TextureDesc
{
    int Width = 0;
    int Height = 0;
    int MipLevels = 1;
    bool Cube = false;  // six faces
    TextureFormat Format = TextureFormat::RGBA8;
};

// One subresource of initial data: faces in order +x, -x, +y, -y, +z, -z, and within each face
// the mip levels from the largest. Rows run from the top; RowPitch is in bytes. Block formats
// take their blocks tightly packed, rows of blocks from the top, and ignore RowPitch.
struct TextureData
{
    const void* Pixels = nullptr;
    int RowPitch = 0;
};

enum class FillMode : uint8_t { Solid, Wireframe };
enum class CullMode : uint8_t { None, Front, Back };

struct RasterDesc
{
    FillMode Fill = FillMode::Solid;
    CullMode Cull = CullMode::Back;
    bool FrontCounterClockwise = false;
    int DepthBias = 0;
    bool DepthClip = true;
    bool Scissor = false;
};

enum class BlendFactor : uint8_t { Zero, One, SrcAlpha, InvSrcAlpha, SrcColor, InvSrcColor, DestAlpha, InvDestAlpha };
enum class BlendOp : uint8_t { Add, Subtract, ReverseSubtract, Min, Max };

struct BlendDesc
{
    bool Enable = false;
    BlendFactor SrcColor = BlendFactor::One;
    BlendFactor DestColor = BlendFactor::Zero;
    BlendOp ColorOp = BlendOp::Add;
    BlendFactor SrcAlpha = BlendFactor::One;
    BlendFactor DestAlpha = BlendFactor::Zero;
    BlendOp AlphaOp = BlendOp::Add;
    uint8_t WriteMask = 0x0F;  // r 1, g 2, b 4, a 8
};

enum class Comparison : uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

struct DepthStencilDesc
{
    bool DepthEnable = true;
    bool DepthWrite = true;
    Comparison DepthFunc = Comparison::Less;
};

enum class Filter : uint8_t { Point, Linear };  // minification, magnification and mip filter alike
enum class AddressMode : uint8_t { Wrap, Mirror, Clamp, Border };

struct SamplerDesc
{
    Filter Filtering = Filter::Linear;
    AddressMode AddressU = AddressMode::Wrap;
    AddressMode AddressV = AddressMode::Wrap;
    AddressMode AddressW = AddressMode::Wrap;
    float MipLodBias = 0.0f;
    Comparison Compare = Comparison::Never;
    float BorderColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float MinLod = 0.0f;
    float MaxLod = 3.402823466e+38f;
};

enum class Topology : uint8_t { TriangleList, TriangleStrip };

enum class VertexFormat : uint8_t { Float1, Float2, Float3, Float4, Int1, Int2, Int3, Int4, UInt1, UInt2, UInt3, UInt4 };

struct InputElement
{
    uint32_t Location = 0;  // the vertex program's input location
    VertexFormat Format = VertexFormat::Float4;
    uint32_t Offset = 0;
    uint32_t Slot = 0;         // vertex-buffer slot
    bool PerInstance = false;  // else per vertex
    uint32_t StepRate = 0;     // instances per element, for per-instance data
};

// How a shader's resources meet the Direct3D slots: uniform blocks by name to constant-buffer
// slots, and combined samplers by name to a resource slot and a sampler slot (Sampler -1 for a
// buffer of float4 elements, which needs none).
struct ShaderBindings
{
    struct Block { std::string Name; int Slot = 0; };
    struct Texture { std::string Name; int Resource = 0; int Sampler = 0; };
    std::vector<Block> Blocks;
    std::vector<Texture> Textures;
};

struct GpuViewport
{
    float X = 0.0f;  // top-left corner
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    float MinDepth = 0.0f;
    float MaxDepth = 1.0f;
};

class GpuDevice
{
public:
    virtual ~GpuDevice() = default;

    // Makes the device on the window (an SDL_Window* for the GL back end) and a swap chain of the
    // given size. False when the device cannot be made; the device is then unusable.
    virtual bool Create(void* nativeWindow, int width, int height) = 0;
    // Short description of the device ("4.5 (Core Profile) Mesa ..."), empty before Create.
    virtual std::string Description() const = 0;

    // The swap chain is a colour target of its own size; Present shows it scaled to the window.
    // Where the window's drawable has the swap chain's size, the window itself is the target and
    // Present only swaps. A failed resize keeps the old target and returns false.
    virtual bool ResizeSwapChain(int width, int height) = 0;
    virtual void GetSwapChainSize(int& width, int& height) const = 0;
    virtual void Present() = 0;
    // Outer size of the window (client area plus frame); false when it cannot be read.
    virtual bool GetWindowOuterSize(int& width, int& height) const = 0;
    // Test seam: the swap chain's pixels as RGBA8, top row first; after Present they are those of
    // the presented frame until something draws again.
    virtual bool ReadBackFrame(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    virtual GpuBuffer CreateBuffer(BufferKind kind, uint32_t byteSize, const void* initialData, bool dynamic) = 0;
    // Replaces the first byteSize bytes of a dynamic buffer; the rest becomes undefined.
    virtual bool UpdateBuffer(GpuBuffer buffer, const void* data, uint32_t byteSize) = 0;
    virtual void ReleaseBuffer(GpuBuffer buffer) = 0;

    // initialData: empty, or one entry per subresource (see TextureData).
    virtual GpuTexture CreateTexture(const TextureDesc& desc, std::span<const TextureData> initialData) = 0;
    virtual bool GetTextureDesc(GpuTexture texture, TextureDesc& desc) const = 0;
    virtual void ReleaseTexture(GpuTexture texture) = 0;
    // Whether CreateTexture takes the format; block formats need the device's support.
    virtual bool SupportsFormat(TextureFormat format) const = 0;
    // Test seam: one level of one face of an RGBA8 or block texture as RGBA8, top row first.
    virtual bool ReadBackTexture(GpuTexture texture, int face, int level, std::vector<uint8_t>& rgba) = 0;

    virtual GpuRasterState CreateRasterState(const RasterDesc& desc) = 0;
    virtual GpuBlendState CreateBlendState(const BlendDesc& desc) = 0;
    virtual GpuDepthStencilState CreateDepthStencilState(const DepthStencilDesc& desc) = 0;
    virtual GpuSampler CreateSampler(const SamplerDesc& desc) = 0;
    virtual void ReleaseRasterState(GpuRasterState state) = 0;
    virtual void ReleaseBlendState(GpuBlendState state) = 0;
    virtual void ReleaseDepthStencilState(GpuDepthStencilState state) = 0;
    virtual void ReleaseSampler(GpuSampler sampler) = 0;

    // GLSL 4.1+ source of one stage; log receives the compiler's text on failure.
    virtual GpuShader CreateShader(ShaderStage stage, const std::string& source, const ShaderBindings& bindings,
                                   std::string& log) = 0;
    virtual void ReleaseShader(GpuShader shader) = 0;
    virtual GpuInputLayout CreateInputLayout(std::span<const InputElement> elements) = 0;
    virtual void ReleaseInputLayout(GpuInputLayout layout) = 0;

    // Bound state. Null state objects restore Direct3D's defaults.
    virtual void SetRasterState(GpuRasterState state) = 0;
    virtual void SetBlendState(GpuBlendState state) = 0;
    virtual void SetDepthStencilState(GpuDepthStencilState state) = 0;
    virtual void SetSampler(ShaderStage stage, int slot, GpuSampler sampler) = 0;
    virtual void SetTexture(ShaderStage stage, int slot, GpuTexture texture) = 0;
    // An instance buffer in a resource slot, in place of a texture.
    virtual void SetShaderBuffer(ShaderStage stage, int slot, GpuBuffer buffer) = 0;
    virtual void SetConstantBuffer(ShaderStage stage, int slot, GpuBuffer buffer) = 0;
    virtual void SetShader(ShaderStage stage, GpuShader shader) = 0;
    virtual void SetInputLayout(GpuInputLayout layout) = 0;
    virtual void SetVertexBuffer(int slot, GpuBuffer buffer, uint32_t stride, uint32_t offset) = 0;
    virtual void SetIndexBuffer(GpuBuffer buffer) = 0;
    virtual void SetTopology(Topology topology) = 0;
    virtual void SetViewport(const GpuViewport& viewport) = 0;
    // The colour target is the swap chain or none; depth is a Depth32F texture or none.
    virtual void SetRenderTargets(bool backBuffer, GpuTexture depth) = 0;
    // Unbinds everything and restores every default state, as a device reset does.
    virtual void ClearState() = 0;

    // Clears ignore the bound state (viewport, scissor, write masks).
    virtual void ClearBackBuffer(const float rgba[4]) = 0;
    virtual void ClearDepth(GpuTexture depth, float value) = 0;

    // Draws produce nothing without a vertex shader; they never raise a device error for it.
    virtual void Draw(uint32_t vertexCount, uint32_t startVertex) = 0;
    virtual void DrawInstanced(uint32_t vertexCount, uint32_t instanceCount) = 0;
    virtual void DrawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount) = 0;

    // Whether the driver runs an instanced draw's vertex stage instance by instance (Mesa's software
    // rasterisers do), so that a small mesh draws faster as one draw of many copies of itself.
    virtual bool PrefersMeshCopies() const = 0;

    // Test seam: the number of device errors raised since the last call.
    virtual uint32_t TakeErrorCount() = 0;
};

// The OpenGL 4.5 core back end. Create fails without a window that can take a 4.5 core context.
std::unique_ptr<GpuDevice> CreateGlGpuDevice();
std::unique_ptr<GpuDevice> CreateNullGpuDevice();

}  // namespace platform
