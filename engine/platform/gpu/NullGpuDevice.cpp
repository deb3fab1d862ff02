/*
 * Implements the GPU device interface in memory, drawing nothing, so that callers can run without
 * graphics hardware and have their calls inspected. Created resources become entries in one
 * id-keyed table, bindings go into a shared state block, and most operations leave a line of text
 * in a bounded log with running totals. Creation must succeed before resources can be made. Chosen
 * operations can be told to fail on a given attempt, and misuse such as a bad slot or an unknown
 * id raises an error counter instead of stopping the program.
 */
#include "engine/platform/gpu/NullGpuDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace platform
{

namespace
{

const char* FormatName(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::RGBA8: return "RGBA8";
    case TextureFormat::A8: return "A8";
    case TextureFormat::Depth32F: return "Depth32F";
    case TextureFormat::BC1: return "BC1";
    case TextureFormat::BC2: return "BC2";
    case TextureFormat::BC3: return "BC3";
    case TextureFormat::BC4: return "BC4";
    case TextureFormat::BC5: return "BC5";
    case TextureFormat::BC6H: return "BC6H";
    case TextureFormat::BC6HSigned: return "BC6HSigned";
    case TextureFormat::BC7: return "BC7";
    }
    // Reached only by a value outside the listed formats.
    return "?";
}

const char* StageName(ShaderStage stage) { return stage == ShaderStage::Vertex ? "VS" : "PS"; }

// Uses %g so whole numbers log without a fraction: 1920.0f gives "1920" and 0.5f gives "0.5". Only
// six significant digits survive, so 1234567 becomes "1.23457e+06".
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Picks the row of the per-stage arrays in Bound; vertex is 0 and pixel is 1.
int StageIndex(ShaderStage stage) { return stage == ShaderStage::Vertex ? 0 : 1; }

bool SlotValid(int slot, int count) { return slot >= 0 && slot < count; }

}  // namespace

// The first word of the line is the operation it is counted under, so every line must start with
// the operation name and a space. "SetShader VS 4" counts as "SetShader", and "CreateTexture
// failed" counts as "CreateTexture" together with the successes.
void NullGpuDevice::Record(std::string call)
{
    // This is a view into call, so it must not be used after call is moved into the log. Without a
    // space, as in "Present", find returns npos and the view covers the whole line.
    const std::string_view operation = std::string_view(call).substr(0, call.find(' '));
    auto counted = RecordedCounts.find(operation);
    if (counted == RecordedCounts.end())
        counted = RecordedCounts.emplace(std::string(operation), 0).first;
    ++counted->second;
    // A run that never takes the log (a long headless run) keeps only its latest calls.
    if (Calls.size() == MaxLoggedCalls)
        Calls.pop_front();
    Calls.push_back(std::move(call));
}

// Hands over the logged lines and empties the log. The totals behind CallCount are left alone, so
// they also cover lines already taken or dropped.
std::vector<std::string> NullGpuDevice::TakeCalls()
{
    std::vector<std::string> taken(std::make_move_iterator(Calls.begin()), std::make_move_iterator(Calls.end()));
    Calls.clear();
    return taken;
}

uint64_t NullGpuDevice::CallCount(std::string_view operation) const
{
    auto counted = RecordedCounts.find(operation);
    return counted == RecordedCounts.end() ? 0 : counted->second;
}

// Counts the attempt and reports whether it is the one set to fail. With Failures["CreateBuffer"]
// at 3, attempts one and two pass, the third fails and its entry is erased, so the fourth passes
// again. Attempts are counted even when no failure is set, and separately from the logged totals.
bool NullGpuDevice::ShouldFail(const std::string& operation)
{
    int count = ++CallCounts[operation];
    auto found = Failures.find(operation);
    if (found == Failures.end() || found->second != count)
        return false;
    Failures.erase(found);
    return true;
}

// Stores the object and returns its id, or logs the failure and returns 0, which callers treat as
// a null handle. Success is not logged here, because the callers that log it add details of their
// own.
uint32_t NullGpuDevice::AddObject(const std::string& operation, Object object)
{
    // Created is tested first, so a call made before Create does not use up a counted attempt.
    if (!Created || ShouldFail(operation))
    {
        Record(operation + " failed");
        return 0;
    }
    uint32_t id = NextId++;
    Objects.emplace(id, std::move(object));
    return id;
}

// Releasing id 0 does nothing and leaves no log line. An id that is not in the table, such as one
// released twice, is still logged but also raises an error.
void NullGpuDevice::ReleaseObject(const std::string& operation, uint32_t id)
{
    if (id == 0)
        return;
    Record(operation + " " + std::to_string(id));
    if (Objects.erase(id) == 0)
        ++ErrorsRaised;
}

bool NullGpuDevice::Create(void*, int width, int height)
{
    // ShouldFail comes first, so a call with a bad size still counts as an attempt.
    if (ShouldFail("Create") || width <= 0 || height <= 0)
    {
        Record("Create failed");
        return false;
    }
    Created = true;
    SwapWidth = width;
    SwapHeight = height;
    // Four bytes per pixel, all zero: 1280x720 takes 3,686,400 bytes. Widening the first factor
    // keeps the whole product out of int arithmetic.
    BackBuffer.assign(size_t(width) * height * 4, 0);
    Record("Create " + std::to_string(width) + "x" + std::to_string(height));
    return true;
}

// A refused resize keeps the old size and pixels. A successful one discards the old picture, as
// the buffer is refilled with zeros.
bool NullGpuDevice::ResizeSwapChain(int width, int height)
{
    if (!Created || ShouldFail("ResizeSwapChain") || width <= 0 || height <= 0)
    {
        Record("ResizeSwapChain failed");
        return false;
    }
    SwapWidth = width;
    SwapHeight = height;
    BackBuffer.assign(size_t(width) * height * 4, 0);
    Record("ResizeSwapChain " + std::to_string(width) + "x" + std::to_string(height));
    return true;
}

void NullGpuDevice::GetSwapChainSize(int& width, int& height) const
{
    width = SwapWidth;
    height = SwapHeight;
}

void NullGpuDevice::Present() { Record("Present"); }

// Leaves width and height untouched when no window size has been set.
bool NullGpuDevice::GetWindowOuterSize(int& width, int& height) const
{
    if (!HasWindowSize)
        return false;
    width = WindowWidth;
    height = WindowHeight;
    return true;
}

// Copies out tightly packed rows of width * 4 bytes. Draw calls do not touch these pixels, so the
// picture is the last clear colour, or zeros after a create or resize.
bool NullGpuDevice::ReadBackFrame(std::vector<uint8_t>& rgba, int& width, int& height)
{
    if (!Created)
        return false;
    rgba = BackBuffer;
    width = SwapWidth;
    height = SwapHeight;
    return true;
}

GpuBuffer NullGpuDevice::CreateBuffer(BufferKind kind, uint32_t byteSize, const void* initialData, bool dynamic)
{
    // Indexed by the numeric value of BufferKind, so the order here must match the enum.
    static const char* const kinds[] = {"Vertex", "Index", "Constant", "Instance"};
    // The bytes start at zero, so a buffer without initial data has defined contents.
    Object object{"Buffer", {}, std::vector<uint8_t>(byteSize, 0)};
    if (initialData && byteSize > 0)
        std::memcpy(object.Bytes.data(), initialData, byteSize);
    // A size of 0 gives a null handle without reaching AddObject, so it is neither logged nor
    // counted as an attempt.
    GpuBuffer buffer{byteSize > 0 ? AddObject("CreateBuffer", std::move(object)) : 0};
    if (buffer)
        Record("CreateBuffer " + std::string(kinds[int(kind)]) + " " + std::to_string(byteSize) +
               (dynamic ? " dynamic" : "") + " -> " + std::to_string(buffer.Id));
    return buffer;
}

// Overwrites the start of the buffer; a shorter update leaves the bytes after it unchanged. An
// unknown id, an object of another kind or too many bytes raises an error, changes nothing and is
// not logged.
bool NullGpuDevice::UpdateBuffer(GpuBuffer buffer, const void* data, uint32_t byteSize)
{
    auto found = Objects.find(buffer.Id);
    if (found == Objects.end() || found->second.Kind != "Buffer" || byteSize > found->second.Bytes.size())
    {
        ++ErrorsRaised;
        return false;
    }
    // With a size of 0 data is not read, so it may be null.
    if (byteSize > 0)
        std::memcpy(found->second.Bytes.data(), data, byteSize);
    Record("UpdateBuffer " + std::to_string(buffer.Id) + " " + std::to_string(byteSize));
    return true;
}

void NullGpuDevice::ReleaseBuffer(GpuBuffer buffer) { ReleaseObject("ReleaseBuffer", buffer.Id); }

// Keeps only the description; the pixel data is ignored. A bad size, mip count or format is logged
// as a failure but does not reach AddObject, so it is not counted as an attempt.
GpuTexture NullGpuDevice::CreateTexture(const TextureDesc& desc, std::span<const TextureData>)
{
    if (desc.Width <= 0 || desc.Height <= 0 || desc.MipLevels <= 0 || !SupportsFormat(desc.Format))
    {
        Record("CreateTexture failed");
        return {};
    }
    GpuTexture texture{AddObject("CreateTexture", Object{"Texture", desc, {}})};
    if (texture)
        Record("CreateTexture " + std::to_string(desc.Width) + "x" + std::to_string(desc.Height) + " " +
               FormatName(desc.Format) + (desc.Cube ? " cube" : "") + " -> " + std::to_string(texture.Id));
    return texture;
}

bool NullGpuDevice::GetTextureDesc(GpuTexture texture, TextureDesc& desc) const
{
    auto found = Objects.find(texture.Id);
    // Ids of all kinds share one table, so the kind is checked before the description is trusted
    // to mean anything.
    if (found == Objects.end() || found->second.Kind != "Texture")
        return false;
    desc = found->second.Texture;
    return true;
}

void NullGpuDevice::ReleaseTexture(GpuTexture texture) { ReleaseObject("ReleaseTexture", texture.Id); }

// Clearing BlockFormats imitates hardware without block compression: CreateTexture then refuses
// those formats, while the others still work.
bool NullGpuDevice::SupportsFormat(TextureFormat format) const { return BlockFormats || !IsBlockFormat(format); }

// The description is not kept. For this and the three state objects below, only a failed creation
// leaves a log line.
GpuRasterState NullGpuDevice::CreateRasterState(const RasterDesc&)
{
    return {AddObject("CreateRasterState", Object{"RasterState", {}, {}})};
}

GpuBlendState NullGpuDevice::CreateBlendState(const BlendDesc&)
{
    return {AddObject("CreateBlendState", Object{"BlendState", {}, {}})};
}

GpuDepthStencilState NullGpuDevice::CreateDepthStencilState(const DepthStencilDesc&)
{
    return {AddObject("CreateDepthStencilState", Object{"DepthStencilState", {}, {}})};
}

GpuSampler NullGpuDevice::CreateSampler(const SamplerDesc&)
{
    return {AddObject("CreateSampler", Object{"Sampler", {}, {}})};
}

GpuShader NullGpuDevice::CreateShader(ShaderStage stage, const std::string& source, const ShaderBindings&,
                                      std::string& log)
{
    // An empty source is refused before AddObject, so it is neither logged as a call nor counted
    // as an attempt; only the log argument explains it.
    if (source.empty())
    {
        log = "empty source";
        return {};
    }
    GpuShader shader{AddObject("CreateShader", Object{"Shader", {}, {}})};
    if (!shader)
        log = "null device told to fail";
    else
        Record(std::string("CreateShader ") + StageName(stage) + " -> " + std::to_string(shader.Id));
    return shader;
}

GpuInputLayout NullGpuDevice::CreateInputLayout(std::span<const InputElement> elements)
{
    GpuInputLayout layout{AddObject("CreateInputLayout", Object{"InputLayout", {}, {}})};
    if (layout)
        Record("CreateInputLayout " + std::to_string(elements.size()) + " -> " + std::to_string(layout.Id));
    return layout;
}

// The setters store and log the handle without looking it up, so a null or released id is accepted
// and shows up in the log as given.
void NullGpuDevice::SetRasterState(GpuRasterState state)
{
    Bound.Raster = state;
    Record("SetRasterState " + std::to_string(state.Id));
}

void NullGpuDevice::SetBlendState(GpuBlendState state)
{
    Bound.Blend = state;
    Record("SetBlendState " + std::to_string(state.Id));
}

void NullGpuDevice::SetDepthStencilState(GpuDepthStencilState state)
{
    Bound.DepthStencil = state;
    Record("SetDepthStencilState " + std::to_string(state.Id));
}

void NullGpuDevice::SetSampler(ShaderStage stage, int slot, GpuSampler sampler)
{
    // A bad slot raises an error and returns before the state or the log changes; the check also
    // keeps the array index in range. The other slot setters do the same.
    if (!SlotValid(slot, GpuSamplerSlots))
        return void(++ErrorsRaised);
    Bound.Samplers[StageIndex(stage)][slot] = sampler;
    Record(std::string("SetSampler ") + StageName(stage) + " " + std::to_string(slot) + " " +
           std::to_string(sampler.Id));
}

void NullGpuDevice::SetTexture(ShaderStage stage, int slot, GpuTexture texture)
{
    if (!SlotValid(slot, GpuResourceSlots))
        return void(++ErrorsRaised);
    // Textures and shader buffers share these slots, as shader resources do in Direct3D. Binding
    // texture 5 and then buffer 9 to slot 2 of one stage leaves 9 there.
    Bound.Resources[StageIndex(stage)][slot] = texture.Id;
    Record(std::string("SetTexture ") + StageName(stage) + " " + std::to_string(slot) + " " +
           std::to_string(texture.Id));
}

void NullGpuDevice::SetShaderBuffer(ShaderStage stage, int slot, GpuBuffer buffer)
{
    if (!SlotValid(slot, GpuResourceSlots))
        return void(++ErrorsRaised);
    Bound.Resources[StageIndex(stage)][slot] = buffer.Id;
    Record(std::string("SetShaderBuffer ") + StageName(stage) + " " + std::to_string(slot) + " " +
           std::to_string(buffer.Id));
}

void NullGpuDevice::SetConstantBuffer(ShaderStage stage, int slot, GpuBuffer buffer)
{
    if (!SlotValid(slot, GpuConstantSlots))
        return void(++ErrorsRaised);
    Bound.Constants[StageIndex(stage)][slot] = buffer;
    Record(std::string("SetConstantBuffer ") + StageName(stage) + " " + std::to_string(slot) + " " +
           std::to_string(buffer.Id));
}

void NullGpuDevice::SetShader(ShaderStage stage, GpuShader shader)
{
    Bound.Shaders[StageIndex(stage)] = shader;
    Record(std::string("SetShader ") + StageName(stage) + " " + std::to_string(shader.Id));
}

void NullGpuDevice::SetInputLayout(GpuInputLayout layout)
{
    Bound.Layout = layout;
    Record("SetInputLayout " + std::to_string(layout.Id));
}

void NullGpuDevice::SetVertexBuffer(int slot, GpuBuffer buffer, uint32_t stride, uint32_t offset)
{
    if (!SlotValid(slot, GpuVertexSlots))
        return void(++ErrorsRaised);
    Bound.VertexBuffers[slot] = buffer;
    Bound.Strides[slot] = stride;
    // The offset appears only in this line; the bound state holds just the buffer and its stride.
    Record("SetVertexBuffer " + std::to_string(slot) + " " + std::to_string(buffer.Id) + " " +
           std::to_string(stride) + " " + std::to_string(offset));
}

void NullGpuDevice::SetIndexBuffer(GpuBuffer buffer)
{
    Bound.IndexBuffer = buffer;
    Record("SetIndexBuffer " + std::to_string(buffer.Id));
}

void NullGpuDevice::SetTopology(Topology topology)
{
    Bound.PrimitiveTopology = topology;
    Record(topology == Topology::TriangleList ? "SetTopology list" : "SetTopology strip");
}

void NullGpuDevice::SetViewport(const GpuViewport& viewport)
{
    Bound.Viewport = viewport;
    Record("SetViewport " + Number(viewport.X) + " " + Number(viewport.Y) + " " + Number(viewport.Width) + " " +
           Number(viewport.Height));
}

void NullGpuDevice::SetRenderTargets(bool backBuffer, GpuTexture depth)
{
    Bound.BackBufferBound = backBuffer;
    Bound.DepthTarget = depth;
    Record(std::string("SetRenderTargets ") + (backBuffer ? "back" : "none") + " " + std::to_string(depth.Id));
}

// Resets the bindings only; created objects and the back buffer's pixels remain.
void NullGpuDevice::ClearState()
{
    Bound = BoundState{};
    Record("ClearState");
}

void NullGpuDevice::ClearBackBuffer(const float rgba[4])
{
    uint8_t pixel[4];
    // Clamping first keeps the result within 0 to 255, so the narrowing cast loses nothing. lround
    // rounds halves away from zero: 0.5 * 255 = 127.5 becomes 128.
    for (int i = 0; i < 4; ++i)
        pixel[i] = static_cast<uint8_t>(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f));
    for (size_t i = 0; i + 3 < BackBuffer.size(); i += 4)
        std::memcpy(&BackBuffer[i], pixel, 4);
    // Logs the colour as it was passed, before clamping.
    Record("ClearBackBuffer " + Number(rgba[0]) + " " + Number(rgba[1]) + " " + Number(rgba[2]) + " " +
           Number(rgba[3]));
}

void NullGpuDevice::ClearDepth(GpuTexture depth, float value)
{
    // An unknown id raises an error, but the call is still logged. The depth value goes only into
    // the log.
    if (!Objects.count(depth.Id))
        ++ErrorsRaised;
    Record("ClearDepth " + std::to_string(depth.Id) + " " + Number(value));
}

// Like the other draw calls, this only logs its arguments and does not check what is bound.
void NullGpuDevice::Draw(uint32_t vertexCount, uint32_t startVertex)
{
    Record("Draw " + std::to_string(vertexCount) + " " + std::to_string(startVertex));
}

void NullGpuDevice::DrawInstanced(uint32_t vertexCount, uint32_t instanceCount)
{
    Record("DrawInstanced " + std::to_string(vertexCount) + " " + std::to_string(instanceCount));
}

void NullGpuDevice::DrawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount)
{
    Record("DrawIndexedInstanced " + std::to_string(indexCount) + " " + std::to_string(instanceCount));
}

// Reading resets the counter, so each call reports the errors raised since the one before.
uint32_t NullGpuDevice::TakeErrorCount()
{
    uint32_t errors = ErrorsRaised;
    ErrorsRaised = 0;
    return errors;
}

// The device comes back without a swap chain; Create must succeed on it before it can make
// resources.
std::unique_ptr<GpuDevice> CreateNullGpuDevice() { return std::make_unique<NullGpuDevice>(); }

}  // namespace platform
