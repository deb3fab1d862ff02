#pragma once
// A complete GPU device without a GPU. It keeps every object's description, records each call by
// name in order, fills the swap chain on colour clears (draws change no pixels), and can be told
// to fail chosen calls so callers' failure paths can be tested. Deterministic; used by the tests
// and wherever no window exists. What it keeps stays bounded however long it runs: a count per
// operation, the live objects, and the calls since a test last took them (at most the latest
// MaxLoggedCalls).

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/gpu/GpuDevice.h"

namespace platform
{

class NullGpuDevice : public GpuDevice
{
public:
    ~NullGpuDevice() override
    {
        if (LiveAtDestruction)
            *LiveAtDestruction = Objects.size();
    }

    bool Create(void* nativeWindow, int width, int height) override;
    std::string Description() const override { return Created ? "null device" : ""; }

    bool ResizeSwapChain(int width, int height) override;
    void GetSwapChainSize(int& width, int& height) const override;
    void Present() override;
    bool GetWindowOuterSize(int& width, int& height) const override;
    bool ReadBackFrame(std::vector<uint8_t>& rgba, int& width, int& height) override;

    GpuBuffer CreateBuffer(BufferKind kind, uint32_t byteSize, const void* initialData, bool dynamic) override;
    bool UpdateBuffer(GpuBuffer buffer, const void* data, uint32_t byteSize) override;
    void ReleaseBuffer(GpuBuffer buffer) override;

    GpuTexture CreateTexture(const TextureDesc& desc, std::span<const TextureData> initialData) override;
    bool GetTextureDesc(GpuTexture texture, TextureDesc& desc) const override;
    void ReleaseTexture(GpuTexture texture) override;
    bool SupportsFormat(TextureFormat format) const override;
    // Draws change no pixels, so there is nothing to read back.
    bool ReadBackTexture(GpuTexture, int, int, std::vector<uint8_t>&) override { return false; }

    GpuRasterState CreateRasterState(const RasterDesc& desc) override;
    GpuBlendState CreateBlendState(const BlendDesc& desc) override;
    GpuDepthStencilState CreateDepthStencilState(const DepthStencilDesc& desc) override;
    GpuSampler CreateSampler(const SamplerDesc& desc) override;
    void ReleaseRasterState(GpuRasterState state) override { ReleaseObject("ReleaseRasterState", state.Id); }
    void ReleaseBlendState(GpuBlendState state) override { ReleaseObject("ReleaseBlendState", state.Id); }
    void ReleaseDepthStencilState(GpuDepthStencilState state) override
    {
        ReleaseObject("ReleaseDepthStencilState", state.Id);
    }
    void ReleaseSampler(GpuSampler sampler) override { ReleaseObject("ReleaseSampler", sampler.Id); }

    GpuShader CreateShader(ShaderStage stage, const std::string& source, const ShaderBindings& bindings,
                           std::string& log) override;
    void ReleaseShader(GpuShader shader) override { ReleaseObject("ReleaseShader", shader.Id); }
    GpuInputLayout CreateInputLayout(std::span<const InputElement> elements) override;
    void ReleaseInputLayout(GpuInputLayout layout) override { ReleaseObject("ReleaseInputLayout", layout.Id); }

    void SetRasterState(GpuRasterState state) override;
    void SetBlendState(GpuBlendState state) override;
    void SetDepthStencilState(GpuDepthStencilState state) override;
    void SetSampler(ShaderStage stage, int slot, GpuSampler sampler) override;
    void SetTexture(ShaderStage stage, int slot, GpuTexture texture) override;
    void SetShaderBuffer(ShaderStage stage, int slot, GpuBuffer buffer) override;
    void SetConstantBuffer(ShaderStage stage, int slot, GpuBuffer buffer) override;
    void SetShader(ShaderStage stage, GpuShader shader) override;
    void SetInputLayout(GpuInputLayout layout) override;
    void SetVertexBuffer(int slot, GpuBuffer buffer, uint32_t stride, uint32_t offset) override;
    void SetIndexBuffer(GpuBuffer buffer) override;
    void SetTopology(Topology topology) override;
    void SetViewport(const GpuViewport& viewport) override;
    void SetRenderTargets(bool backBuffer, GpuTexture depth) override;
    void ClearState() override;

    void ClearBackBuffer(const float rgba[4]) override;
    void ClearDepth(GpuTexture depth, float value) override;

    void Draw(uint32_t vertexCount, uint32_t startVertex) override;
    void DrawInstanced(uint32_t vertexCount, uint32_t instanceCount) override;
    void DrawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount) override;

    uint32_t TakeErrorCount() override;
    bool PrefersMeshCopies() const override { return MeshCopies; }

    // Test seams.
    // Makes the nth call (1-based, counted from now) of the named operation fail, that one only
    // ("Create", "CreateTexture", "ResizeSwapChain" ...); a failed creation returns the null handle.
    void FailCall(const std::string& operation, int nth = 1) { Failures[operation] = CallCounts[operation] + nth; }
    // Number of objects created and not yet released.
    size_t LiveObjects() const { return Objects.size(); }
    // The calls recorded since the last take, oldest first ("CreateTexture 1024x1024 Depth32F",
    // "SetViewport 0 8 1280 703" ...), and the log emptied. Only the latest MaxLoggedCalls are
    // kept between takes.
    std::vector<std::string> TakeCalls();
    // Calls of the operation (the first word of its recorded call: "Present", "SetViewport")
    // since the device was made, failed ones included.
    uint64_t CallCount(std::string_view operation) const;
    static constexpr size_t MaxLoggedCalls = 4096;
    // Receives the number of objects still alive when the device is destroyed.
    size_t* LiveAtDestruction = nullptr;

    struct BoundState
    {
        GpuRasterState Raster;
        GpuBlendState Blend;
        GpuDepthStencilState DepthStencil;
        GpuSampler Samplers[2][GpuSamplerSlots];
        uint32_t Resources[2][GpuResourceSlots] = {};  // texture or buffer id
        GpuBuffer Constants[2][GpuConstantSlots];
        GpuShader Shaders[2];
        GpuInputLayout Layout;
        GpuBuffer VertexBuffers[GpuVertexSlots];
        uint32_t Strides[GpuVertexSlots] = {};
        GpuBuffer IndexBuffer;
        Topology PrimitiveTopology = Topology::TriangleList;
        GpuViewport Viewport;
        bool BackBufferBound = false;
        GpuTexture DepthTarget;
    };

    bool Created = false;
    bool BlockFormats = true;  // SupportsFormat answers true for the block formats
    bool MeshCopies = false;   // PrefersMeshCopies' answer
    bool HasWindowSize = false;  // GetWindowOuterSize answers WindowWidth x WindowHeight when set
    int WindowWidth = 0;
    int WindowHeight = 0;
    int SwapWidth = 0;
    int SwapHeight = 0;
    BoundState Bound;
    std::vector<uint8_t> BackBuffer;  // RGBA8, top row first
    uint32_t ErrorsRaised = 0;        // calls with a released or unknown handle

    struct Object
    {
        std::string Kind;
        TextureDesc Texture;
        std::vector<uint8_t> Bytes;  // buffer contents
    };
    std::map<uint32_t, Object> Objects;

private:
    bool ShouldFail(const std::string& operation);
    uint32_t AddObject(const std::string& operation, Object object);
    void ReleaseObject(const std::string& operation, uint32_t id);
    void Record(std::string call);

    std::deque<std::string> Calls;
    std::map<std::string, uint64_t, std::less<>> RecordedCounts;
    std::map<std::string, int> CallCounts;
    std::map<std::string, int> Failures;
    uint32_t NextId = 1;
};

}  // namespace platform
