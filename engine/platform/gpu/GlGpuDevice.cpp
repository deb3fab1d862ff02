/*
 * Implements the GpuDevice interface on an OpenGL 4.5 core context while keeping Direct3D's
 * conventions for depth range, row order and default state. Resources live in tables under numeric
 * ids, and 0 stands for none. Textures, samplers, vertex and index buffers and the input layout
 * are only recorded when set, then looked up and bound by PrepareDraw; shaders, constant buffers
 * and the fixed-function state go to GL at once. A frame is drawn either straight into the window
 * or into a swap-chain texture that Present blits, depending on whether the sizes match. Create
 * has to succeed before the device can make resources or draw.
 */
#include "engine/platform/gpu/GpuDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace platform
{

namespace
{

// Pixel-stage resources use texture units 0-15, vertex-stage ones 16-31; uniform-block bindings
// follow the same split.
int TextureUnitBase(ShaderStage stage) { return stage == ShaderStage::Pixel ? 0 : GpuResourceSlots; }
// The vertex stage is row 0 of the per-stage tables, although its texture units come after the
// pixel stage's. Use this for the tables and TextureUnitBase for units.
int StageIndex(ShaderStage stage) { return stage == ShaderStage::Vertex ? 0 : 1; }

GLenum BlendFactorGl(BlendFactor f)
{
    switch (f)
    {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DestAlpha: return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLenum BlendOpGl(BlendOp op)
{
    switch (op)
    {
    case BlendOp::Add: return GL_FUNC_ADD;
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum ComparisonGl(Comparison c)
{
    switch (c)
    {
    case Comparison::Never: return GL_NEVER;
    case Comparison::Less: return GL_LESS;
    case Comparison::Equal: return GL_EQUAL;
    case Comparison::LessEqual: return GL_LEQUAL;
    case Comparison::Greater: return GL_GREATER;
    case Comparison::NotEqual: return GL_NOTEQUAL;
    case Comparison::GreaterEqual: return GL_GEQUAL;
    case Comparison::Always: return GL_ALWAYS;
    }
    return GL_LESS;
}

GLenum AddressGl(AddressMode mode)
{
    switch (mode)
    {
    case AddressMode::Wrap: return GL_REPEAT;
    case AddressMode::Mirror: return GL_MIRRORED_REPEAT;
    case AddressMode::Clamp: return GL_CLAMP_TO_EDGE;
    case AddressMode::Border: return GL_CLAMP_TO_BORDER;
    }
    return GL_REPEAT;
}

// How a format is stored and uploaded. Internal is the storage format; Format and Type describe
// the caller's pixels. Compressed uploads pass Internal instead, so for block formats Format and
// Type take no part.
struct FormatInfo
{
    GLenum Internal;
    GLenum Format;
    GLenum Type;
    int BytesPerPixel;
};

FormatInfo TextureFormatGl(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::RGBA8: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
    // The single channel is stored as red; CreateTexture adds the swizzle that makes shaders see
    // it as alpha.
    case TextureFormat::A8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
    case TextureFormat::Depth32F: return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4};
    // Block formats: BytesPerPixel holds the bytes of one 4x4 block.
    case TextureFormat::BC1: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_RGBA, GL_UNSIGNED_BYTE, 8};
    case TextureFormat::BC2: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_RGBA, GL_UNSIGNED_BYTE, 16};
    case TextureFormat::BC3: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_RGBA, GL_UNSIGNED_BYTE, 16};
    case TextureFormat::BC4: return {GL_COMPRESSED_RED_RGTC1, GL_RED, GL_UNSIGNED_BYTE, 8};
    case TextureFormat::BC5: return {GL_COMPRESSED_RG_RGTC2, GL_RG, GL_UNSIGNED_BYTE, 16};
    case TextureFormat::BC6H: return {GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, GL_RGB, GL_FLOAT, 16};
    case TextureFormat::BC6HSigned: return {GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT, GL_RGB, GL_FLOAT, 16};
    case TextureFormat::BC7: return {GL_COMPRESSED_RGBA_BPTC_UNORM, GL_RGBA, GL_UNSIGNED_BYTE, 16};
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
}

struct AttributeInfo
{
    GLint Components;
    GLenum Type;
    bool Integer;
};

AttributeInfo VertexFormatGl(VertexFormat format)
{
    // Relies on the enum running in groups of four, ordered by component count: value 6 gives 6 %
    // 4 + 1 = 3 components. A new format has to keep that order.
    int n = int(format) % 4 + 1;
    if (format <= VertexFormat::Float4)
        return {n, GL_FLOAT, false};
    if (format <= VertexFormat::Int4)
        return {n, GL_INT, true};
    // Integer formats reach the shader as integers through glVertexArrayAttribIFormat; the other
    // call would convert them to float.
    return {n, GL_UNSIGNED_INT, true};
}

// View stays 0 for kinds other than Instance. Size is the allocated size and the upper limit for
// UpdateBuffer.
struct Buffer
{
    GLuint Name = 0;
    GLuint View = 0;  // texture buffer of an instance buffer
    BufferKind Kind = BufferKind::Vertex;
    uint32_t Size = 0;
};

struct Texture
{
    GLuint Name = 0;
    GLenum Target = GL_TEXTURE_2D;
    TextureDesc Desc;
};

// Ties a texture unit, chosen when the shader is created, to the resource and sampler slots it
// reads at draw time. Two uniforms can therefore read the same resource slot through different
// samplers.
struct UnitBinding
{
    GLint Unit = 0;
    int Resource = 0;
    int Sampler = 0;  // -1: a buffer, no sampler
};

struct Shader
{
    GLuint Program = 0;
    ShaderStage Stage = ShaderStage::Vertex;
    std::vector<UnitBinding> Units;
};

struct Layout
{
    GLuint Vao = 0;
};

// Owns the GL context and the GL objects made in it, but not the window. Its GL calls need that
// context current on the calling thread. Several members shadow GL state so that clears and
// Present can change it for a moment and put it back.
class GlGpuDevice : public GpuDevice
{
public:
    ~GlGpuDevice() override { Destroy(); }

    bool Create(void* nativeWindow, int width, int height) override;
    std::string Description() const override { return Info; }

    bool ResizeSwapChain(int width, int height) override { return MakeSwapChain(width, height); }
    void GetSwapChainSize(int& width, int& height) const override
    {
        width = SwapWidth;
        height = SwapHeight;
    }
    void Present() override;
    bool GetWindowOuterSize(int& width, int& height) const override;
    bool ReadBackFrame(std::vector<uint8_t>& rgba, int& width, int& height) override;

    GpuBuffer CreateBuffer(BufferKind kind, uint32_t byteSize, const void* initialData, bool dynamic) override;
    bool UpdateBuffer(GpuBuffer buffer, const void* data, uint32_t byteSize) override;
    void ReleaseBuffer(GpuBuffer buffer) override;

    GpuTexture CreateTexture(const TextureDesc& desc, std::span<const TextureData> initialData) override;
    bool GetTextureDesc(GpuTexture texture, TextureDesc& desc) const override;
    void ReleaseTexture(GpuTexture texture) override;
    // The compression flags are filled in by Create, so before that the block formats are reported
    // as unsupported.
    bool SupportsFormat(TextureFormat format) const override
    {
        switch (format)
        {
        case TextureFormat::BC1:
        case TextureFormat::BC2:
        case TextureFormat::BC3: return HasS3tc;
        case TextureFormat::BC4:
        case TextureFormat::BC5: return HasRgtc;
        case TextureFormat::BC6H:
        case TextureFormat::BC6HSigned:
        case TextureFormat::BC7: return HasBptc;
        default: return true;
        }
    }
    bool ReadBackTexture(GpuTexture texture, int face, int level, std::vector<uint8_t>& rgba) override;

    // Raster, blend and depth states have no GL object: the table keeps a copy of the description
    // and the Set call applies it. Releasing one that is in use leaves GL as it was set.
    GpuRasterState CreateRasterState(const RasterDesc& desc) override { return {Store(Rasters, desc)}; }
    GpuBlendState CreateBlendState(const BlendDesc& desc) override { return {Store(Blends, desc)}; }
    GpuDepthStencilState CreateDepthStencilState(const DepthStencilDesc& desc) override
    {
        return {Store(Depths, desc)};
    }
    GpuSampler CreateSampler(const SamplerDesc& desc) override;
    void ReleaseRasterState(GpuRasterState state) override { Rasters.erase(state.Id); }
    void ReleaseBlendState(GpuBlendState state) override { Blends.erase(state.Id); }
    void ReleaseDepthStencilState(GpuDepthStencilState state) override { Depths.erase(state.Id); }
    void ReleaseSampler(GpuSampler sampler) override;

    GpuShader CreateShader(ShaderStage stage, const std::string& source, const ShaderBindings& bindings,
                           std::string& log) override;
    void ReleaseShader(GpuShader shader) override;
    GpuInputLayout CreateInputLayout(std::span<const InputElement> elements) override;
    void ReleaseInputLayout(GpuInputLayout layout) override;

    void SetRasterState(GpuRasterState state) override;
    void SetBlendState(GpuBlendState state) override;
    void SetDepthStencilState(GpuDepthStencilState state) override;
    void SetSampler(ShaderStage stage, int slot, GpuSampler sampler) override;
    void SetTexture(ShaderStage stage, int slot, GpuTexture texture) override;
    void SetShaderBuffer(ShaderStage stage, int slot, GpuBuffer buffer) override;
    void SetConstantBuffer(ShaderStage stage, int slot, GpuBuffer buffer) override;
    void SetShader(ShaderStage stage, GpuShader shader) override;
    void SetInputLayout(GpuInputLayout layout) override { BoundLayout = layout.Id; }
    void SetVertexBuffer(int slot, GpuBuffer buffer, uint32_t stride, uint32_t offset) override;
    void SetIndexBuffer(GpuBuffer buffer) override { BoundIndexBuffer = buffer.Id; }
    void SetTopology(Topology topology) override
    {
        Mode = topology == Topology::TriangleList ? GL_TRIANGLES : GL_TRIANGLE_STRIP;
    }
    void SetViewport(const GpuViewport& viewport) override;
    void SetRenderTargets(bool backBuffer, GpuTexture depth) override;
    void ClearState() override;

    void ClearBackBuffer(const float rgba[4]) override;
    void ClearDepth(GpuTexture depth, float value) override;

    void Draw(uint32_t vertexCount, uint32_t startVertex) override;
    void DrawInstanced(uint32_t vertexCount, uint32_t instanceCount) override;
    void DrawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount) override;

    bool PrefersMeshCopies() const override { return SoftwareVertices; }

    // Reading the count also resets it, so each call reports the errors since the previous one.
    uint32_t TakeErrorCount() override
    {
        CollectErrors();
        uint32_t errors = Errors;
        Errors = 0;
        return errors;
    }

private:
    // One counter serves the tables, so a buffer and a texture do not share an id until its 32
    // bits wrap. Without a context the result is 0, the id for none.
    template <typename T>
    uint32_t Store(std::unordered_map<uint32_t, T>& table, const T& value)
    {
        if (!Context)
            return 0;
        uint32_t id = NextId++;
        table.emplace(id, value);
        return id;
    }

    // Adds pending GL errors to the count; true when there were any.
    bool CollectErrors()
    {
        bool any = false;
        if (!Context)
            return false;
        // glGetError hands out one recorded flag at a time, so it is called until none is left.
        while (glGetError() != GL_NO_ERROR)
        {
            ++Errors;
            any = true;
        }
        return any;
    }

    bool MakeSwapChain(int width, int height);
    void ChoosePresentPath();
    void DrawToWindow(bool on);
    void ApplyViewport();
    bool IsMainDepth(uint32_t id, const TextureDesc& desc) const;
    void AttachDepth(GLuint framebuffer, GLuint& attached, uint32_t depth);
    void ApplyRaster(const RasterDesc& desc);
    void ApplyBlend(const BlendDesc& desc);
    void ApplyColourMask();
    void ApplyDepth(const DepthStencilDesc& desc);
    bool PrepareDraw();
    void BindShaderResources(ShaderStage stage);
    void Destroy();

    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    std::string Info;
    uint32_t NextId = 1;
    uint32_t Errors = 0;
    GLint MaxTextureSize = 0;
    bool HasS3tc = false;
    bool HasRgtc = false;  // BC4, BC5
    bool HasBptc = false;  // BC6H, BC7
    bool SoftwareVertices = false;  // a Mesa software rasteriser: vertex work runs per instance

    // The swap chain: a colour texture in its own framebuffer, blitted to the window on Present.
    GLuint SwapColour = 0;
    GLuint MainFramebuffer = 0;   // swap-chain colour plus a depth texture
    GLuint DepthFramebuffer = 0;  // depth only, for the shadow pass
    GLuint MainDepth = 0;         // GL names of the attached depth textures
    GLuint OnlyDepth = 0;
    int SwapWidth = 0;
    int SwapHeight = 0;
    // False makes PrepareDraw refuse the draw.
    bool TargetBound = false;
    // Where the window's drawable has the swap chain's size, the frame is drawn straight into the
    // window (its own depth buffer standing in for the main depth texture) and Present only swaps;
    // a drawable of another size gets the scaled copy.
    bool Direct = false;
    // The window's buffers of its old size are freed by the driver in the frames after a resize.
    // Past the first such block glibc keeps blocks of that size in its heap instead of unmapping
    // them, so without a trim every full-screen switch leaves a frame's worth of pages resident.
    static constexpr int TrimFrames = 2;
    int DrawableWidth = 0;
    int DrawableHeight = 0;
    int TrimAfter = 0; // frames until the freed pages are handed back
    bool WindowBound = false;   // the window's framebuffer is the draw target
    uint32_t MainDepthId = 0;   // the depth texture last bound with the back buffer
    bool BackBufferBound = false;
    // The window is the target but no depth texture was given with it; ApplyDepth then keeps the
    // depth test off.
    bool WindowWithoutDepth = false;
    // The last description applied, kept so it can be applied again when WindowWithoutDepth
    // changes and so ClearDepth can restore the write mask.
    DepthStencilDesc CurrentDepth;
    GpuViewport Viewport;       // as given, rows from the top

    // Shaders are separate programs, one per stage, and this object combines them; changing one
    // stage leaves the other alone.
    GLuint Pipeline = 0;
    // A core profile cannot draw without a vertex array, so this one is bound when no input layout
    // is set.
    GLuint EmptyVao = 0;

    std::unordered_map<uint32_t, Buffer> Buffers;
    std::unordered_map<uint32_t, Texture> Textures;
    std::unordered_map<uint32_t, RasterDesc> Rasters;
    std::unordered_map<uint32_t, BlendDesc> Blends;
    std::unordered_map<uint32_t, DepthStencilDesc> Depths;
    std::unordered_map<uint32_t, GLuint> Samplers;
    std::unordered_map<uint32_t, Shader> Shaders;
    std::unordered_map<uint32_t, Layout> Layouts;

    // The ids may name an entry of Buffers or of Textures; ResourceIsBuffer at the same position
    // says which. The first index comes from StageIndex.
    uint32_t BoundResources[2][GpuResourceSlots] = {};
    bool ResourceIsBuffer[2][GpuResourceSlots] = {};
    uint32_t BoundSamplers[2][GpuSamplerSlots] = {};
    uint32_t BoundShaders[2] = {};
    uint32_t BoundLayout = 0;
    uint32_t BoundVertexBuffers[GpuVertexSlots] = {};
    uint32_t Strides[GpuVertexSlots] = {};
    uint32_t Offsets[GpuVertexSlots] = {};
    uint32_t BoundIndexBuffer = 0;
    GLenum Mode = GL_TRIANGLES;
    // Bits 0 to 3 allow writes to red, green, blue and alpha. This is what the blend state asks
    // for; ApplyColourMask may still turn writes off.
    uint8_t ColourMask = 0x0F;
    bool ScissorOn = false;
};

// Works once per context: a call while one exists returns false. Failures after the context is
// made go through Destroy, which also copes with objects not created yet, since GL ignores deletes
// of name 0.
bool GlGpuDevice::Create(void* nativeWindow, int width, int height)
{
    Window = static_cast<SDL_Window*>(nativeWindow);
    if (!Window || Context)
        return false;
    Context = SDL_GL_CreateContext(Window);
    if (!Context)
        return false;
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // The clip-space conventions below need 4.5 (glClipControl).
    if (epoxy_gl_version() < 45 || !(profile & GL_CONTEXT_CORE_PROFILE_BIT))
    {
        Destroy();
        return false;
    }
    Info = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " / " +
           reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Interval 0: a swap does not wait for the vertical retrace.
    SDL_GL_SetSwapInterval(0);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &MaxTextureSize);
    HasS3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    HasRgtc = epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_texture_compression_rgtc");
    HasBptc = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_compression_bptc");
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Mesa's software renderers give their names in the renderer string; the result is what
    // PrefersMeshCopies returns.
    SoftwareVertices = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;

    // Direct3D's conventions: depth 0..1, and NDC y = +1 is row 0 of a target, the top row.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    // Rows are tightly packed. GL's default alignment of 4 would expect 8 bytes for each row of a
    // one-byte texture 5 pixels wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glCreateProgramPipelines(1, &Pipeline);
    glBindProgramPipeline(Pipeline);
    glCreateVertexArrays(1, &EmptyVao);
    glCreateFramebuffers(1, &MainFramebuffer);
    glCreateFramebuffers(1, &DepthFramebuffer);
    // This framebuffer has no colour attachment, so it is told neither to write nor to read one.
    glNamedFramebufferDrawBuffer(DepthFramebuffer, GL_NONE);
    glNamedFramebufferReadBuffer(DepthFramebuffer, GL_NONE);
    if (!MakeSwapChain(width, height))
    {
        Destroy();
        return false;
    }
    ClearState();
    // Errors raised during set-up are drained and dropped, so the first TakeErrorCount starts from
    // zero.
    CollectErrors();
    Errors = 0;
    return true;
}

// The new texture is made and checked before the old one is deleted, so a failed resize leaves the
// previous swap chain working. The old picture is not carried over.
bool GlGpuDevice::MakeSwapChain(int width, int height)
{
    if (!Context || width <= 0 || height <= 0 || width > MaxTextureSize || height > MaxTextureSize)
        return false;
    // Drains older errors into the count first, so the check after the allocation sees that
    // allocation's errors alone.
    CollectErrors();
    GLuint colour = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &colour);
    glTextureStorage2D(colour, 1, GL_RGBA8, width, height);
    if (CollectErrors())
    {
        glDeleteTextures(1, &colour);
        return false;
    }
    glNamedFramebufferTexture(MainFramebuffer, GL_COLOR_ATTACHMENT0, colour, 0);
    glNamedFramebufferDrawBuffer(MainFramebuffer, GL_COLOR_ATTACHMENT0);
    glNamedFramebufferReadBuffer(MainFramebuffer, GL_COLOR_ATTACHMENT0);
    if (SwapColour)
        glDeleteTextures(1, &SwapColour);
    SwapColour = colour;
    SwapWidth = width;
    SwapHeight = height;
    ChoosePresentPath();
    return true;
}

// Compares the window's drawable with the swap chain. At 1280 x 720 for both, drawing goes direct;
// if the drawable grows to 1920 x 1080, the next frames go through the scaled copy. Runs after a
// swap-chain change and at the end of each Present, so the path does not change between two draws
// of a frame unless the swap chain is resized there.
void GlGpuDevice::ChoosePresentPath()
{
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(Window, &drawableWidth, &drawableHeight);
    // The stored size starts at 0, so the first call also arms the trim countdown. Another size
    // change restarts it.
    if (drawableWidth != DrawableWidth || drawableHeight != DrawableHeight)
    {
        DrawableWidth = drawableWidth;
        DrawableHeight = drawableHeight;
        TrimAfter = TrimFrames;
    }
    const bool direct = drawableWidth == SwapWidth && drawableHeight == SwapHeight;
    if (direct == Direct)
        return;
    Direct = direct;
    // A bound back buffer moves to the other path's target.
    if (BackBufferBound)
        SetRenderTargets(true, {MainDepthId});
}

// The window's rows run from the bottom, so drawing there takes the lower-left clip origin and a
// viewport counted from the bottom; the winding is judged in NDC either way.
void GlGpuDevice::DrawToWindow(bool on)
{
    if (on == WindowBound)
        return;
    WindowBound = on;
    glClipControl(on ? GL_LOWER_LEFT : GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // The viewport's y depends on WindowBound, so it has to be sent again after the flag flips.
    ApplyViewport();
}

void GlGpuDevice::ApplyViewport()
{
    // In a window 720 rows high, a viewport at Y 100 with Height 200 starts at 720 - 100 - 200 =
    // 420 rows from the bottom.
    const float y = WindowBound ? float(SwapHeight) - Viewport.Y - Viewport.Height : Viewport.Y;
    glViewportIndexedf(0, Viewport.X, y, Viewport.Width, Viewport.Height);
    glDepthRangeIndexed(0, Viewport.MinDepth, Viewport.MaxDepth);
}

// The main depth texture: the one last bound with the back buffer, or before any such bind a
// depth texture of the swap chain's size.
bool GlGpuDevice::IsMainDepth(uint32_t id, const TextureDesc& desc) const
{
    // With no recorded id, matching size decides, so a clear made before the first bind still
    // reaches the window's depth buffer.
    if (MainDepthId)
        return id == MainDepthId;
    return desc.Width == SwapWidth && desc.Height == SwapHeight;
}

// Ends the frame: a swap on the direct path, or a blit and a swap on the other. The bound state
// that the blit needs changed is restored, and the path for the next frame is chosen last.
void GlGpuDevice::Present()
{
    if (!Context)
        return;
    if (TrimAfter > 0)
    {
        // The driver lets the old-size buffers go only once the frames that used them are done;
        // waiting for them on these few frames frees them here, not whenever the rasteriser
        // happens to catch up.
        glFinish();
        // Counts Presents since the last drawable size change; the second one returns glibc's free
        // pages to the system.
        if (--TrimAfter == 0)
            malloc_trim(0);
    }
    if (Direct)
    {
        SDL_GL_SwapWindow(Window);
        ChoosePresentPath();
        return;
    }
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(Window, &drawableWidth, &drawableHeight);
    // Blits obey the scissor test and the colour mask; neither belongs to the present.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Row 0 of the swap chain is the top of the picture, row 0 of the window the bottom.
    glBlitNamedFramebuffer(MainFramebuffer, 0, 0, 0, SwapWidth, SwapHeight, 0, drawableHeight, drawableWidth, 0,
                           GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(Window);
    if (ScissorOn)
        glEnable(GL_SCISSOR_TEST);
    // Recomputes the mask from the shadowed blend state and the bound pixel shader, undoing the
    // full mask used for the blit.
    ApplyColourMask();
    ChoosePresentPath();
}

// Adds the window's borders to its client size, in SDL's window units. A client area of 800 x 600
// with borders of 30 at the top and 1 on the other sides gives 802 x 631.
bool GlGpuDevice::GetWindowOuterSize(int& width, int& height) const
{
    if (!Window)
        return false;
    int w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowSize(Window, &w, &h);
    // Where the borders cannot be queried they count as 0, and the result is the client size.
    if (SDL_GetWindowBordersSize(Window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    width = w + left + right;
    height = h + top + bottom;
    return width > 0 && height > 0;
}

// Returns tightly packed RGBA with the top row first on both paths. On the direct path it has to
// run before Present, because a swap leaves the back buffer's contents undefined.
bool GlGpuDevice::ReadBackFrame(std::vector<uint8_t>& rgba, int& width, int& height)
{
    if (!Context)
        return false;
    rgba.resize(size_t(SwapWidth) * SwapHeight * 4);
    width = SwapWidth;
    height = SwapHeight;
    if (Direct)
    {
        // The window's back buffer, whose rows run from the bottom.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, SwapWidth, SwapHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        const size_t row = size_t(SwapWidth) * 4;
        std::vector<uint8_t> swap(row);
        // Swaps rows from the outside in. With an odd height the two indices meet at the middle
        // row, which stays where it is.
        for (int top = 0, bottom = SwapHeight - 1; top < bottom; ++top, --bottom)
        {
            std::memcpy(swap.data(), &rgba[size_t(top) * row], row);
            std::memcpy(&rgba[size_t(top) * row], &rgba[size_t(bottom) * row], row);
            std::memcpy(&rgba[size_t(bottom) * row], swap.data(), row);
        }
        return !CollectErrors();
    }
    // Row 0 of this texture is already the top of the picture, so no flip is needed.
    glGetTextureImage(SwapColour, 0, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(rgba.size()), rgba.data());
    width = SwapWidth;
    height = SwapHeight;
    return !CollectErrors();
}

// A null initialData allocates the store with undefined contents. An invalid handle comes back for
// size 0, a missing context or a GL error.
GpuBuffer GlGpuDevice::CreateBuffer(BufferKind kind, uint32_t byteSize, const void* initialData, bool dynamic)
{
    if (!Context || byteSize == 0)
        return {};
    CollectErrors();
    Buffer buffer{0, 0, kind, byteSize};
    glCreateBuffers(1, &buffer.Name);
    glNamedBufferData(buffer.Name, byteSize, initialData, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    if (kind == BufferKind::Instance)
    {
        glCreateTextures(GL_TEXTURE_BUFFER, 1, &buffer.View);
        // Shaders read an instance buffer as a texture of four-float texels, so one fetch covers
        // 16 bytes.
        glTextureBuffer(buffer.View, GL_RGBA32F, buffer.Name);
    }
    if (CollectErrors())
    {
        glDeleteTextures(1, &buffer.View);
        glDeleteBuffers(1, &buffer.Name);
        return {};
    }
    return {Store(Buffers, buffer)};
}

// Replaces the whole contents: when byteSize is smaller than the buffer, the bytes past it are
// undefined afterwards, not kept. An unknown buffer or too much data counts as an error.
bool GlGpuDevice::UpdateBuffer(GpuBuffer buffer, const void* data, uint32_t byteSize)
{
    auto found = Buffers.find(buffer.Id);
    if (found == Buffers.end() || byteSize > found->second.Size)
    {
        ++Errors;
        return false;
    }
    // A fresh store each time, as a discarding map gives: the GPU may still read the old one.
    glNamedBufferData(found->second.Name, found->second.Size, nullptr, GL_DYNAMIC_DRAW);
    if (byteSize > 0)
        glNamedBufferSubData(found->second.Name, 0, byteSize, data);
    return true;
}

// The tables of bound ids are left alone: a later draw no longer finds the id and binds 0 in its
// place. A View of 0 is ignored by the delete.
void GlGpuDevice::ReleaseBuffer(GpuBuffer buffer)
{
    auto found = Buffers.find(buffer.Id);
    if (found == Buffers.end())
        return;
    glDeleteTextures(1, &found->second.View);
    glDeleteBuffers(1, &found->second.Name);
    Buffers.erase(found);
}

// Storage is allocated for every level at once and then filled. initialData is either empty or has
// one entry per face and level, all levels of face 0 first, then those of face 1 and so on.
GpuTexture GlGpuDevice::CreateTexture(const TextureDesc& desc, std::span<const TextureData> initialData)
{
    const int faces = desc.Cube ? 6 : 1;
    if (!Context || desc.Width <= 0 || desc.Height <= 0 || desc.Width > MaxTextureSize ||
        desc.Height > MaxTextureSize || desc.MipLevels <= 0 || desc.MipLevels > 16 ||
        (desc.Cube && desc.Width != desc.Height) || !SupportsFormat(desc.Format) ||
        (!initialData.empty() && initialData.size() != size_t(faces * desc.MipLevels)))
        return {};
    CollectErrors();
    const FormatInfo format = TextureFormatGl(desc.Format);
    Texture texture{0, GLenum(desc.Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D), desc};
    glCreateTextures(texture.Target, 1, &texture.Name);
    glTextureStorage2D(texture.Name, desc.MipLevels, format.Internal, desc.Width, desc.Height);
    // Without the level range a single-level texture is incomplete and samples black.
    glTextureParameteri(texture.Name, GL_TEXTURE_BASE_LEVEL, 0);
    glTextureParameteri(texture.Name, GL_TEXTURE_MAX_LEVEL, desc.MipLevels - 1);
    if (desc.Format == TextureFormat::A8)
    {
        // Shaders see red, green and blue as 0 and the stored channel as alpha.
        const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTextureParameteriv(texture.Name, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    if (desc.Format == TextureFormat::Depth32F)
        glTextureParameteri(texture.Name, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    for (size_t i = 0; i < initialData.size(); ++i)
    {
        const TextureData& data = initialData[i];
        // For a cube with 3 levels, entry 7 is face 7 / 3 = 2 and level 7 % 3 = 1. Sizes halve per
        // level and stop at 1.
        int face = int(i) / desc.MipLevels, level = int(i) % desc.MipLevels;
        int w = std::max(1, desc.Width >> level), h = std::max(1, desc.Height >> level);
        // An entry without pixels is skipped, which leaves that level's contents undefined.
        if (!data.Pixels)
            continue;
        if (IsBlockFormat(desc.Format))
        {
            // Partly covered blocks count in full: a 10 x 6 BC1 level has 3 x 2 blocks of 8 bytes,
            // 48 in all.
            const GLsizei bytes = GLsizei(((w + 3) / 4) * ((h + 3) / 4) * format.BytesPerPixel);
            // Cube faces are addressed as layers, so the face goes in as the z offset with a depth
            // of 1.
            if (desc.Cube)
                glCompressedTextureSubImage3D(texture.Name, level, 0, 0, face, w, h, 1, format.Internal, bytes,
                                              data.Pixels);
            else
                glCompressedTextureSubImage2D(texture.Name, level, 0, 0, w, h, format.Internal, bytes, data.Pixels);
            continue;
        }
        // GL wants the row length in pixels: a pitch of 256 bytes in RGBA8 is 64. A pitch of 0
        // means packed rows. The division expects a pitch that is a whole number of pixels.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, data.RowPitch > 0 ? data.RowPitch / format.BytesPerPixel : 0);
        if (desc.Cube)
            glTextureSubImage3D(texture.Name, level, 0, 0, face, w, h, 1, format.Format, format.Type, data.Pixels);
        else
            glTextureSubImage2D(texture.Name, level, 0, 0, w, h, format.Format, format.Type, data.Pixels);
    }
    // The row length belongs to the context, not the texture, so it is put back to GL's default.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (CollectErrors())
    {
        glDeleteTextures(1, &texture.Name);
        return {};
    }
    return {Store(Textures, texture)};
}

bool GlGpuDevice::GetTextureDesc(GpuTexture texture, TextureDesc& desc) const
{
    auto found = Textures.find(texture.Id);
    if (found == Textures.end())
        return false;
    desc = found->second.Desc;
    return true;
}

// GL decodes block formats to RGBA8 during the read; A8 and depth textures are refused. The face
// is passed as the z offset, which is 0 for a plain texture.
bool GlGpuDevice::ReadBackTexture(GpuTexture texture, int face, int level, std::vector<uint8_t>& rgba)
{
    auto found = Textures.find(texture.Id);
    if (found == Textures.end())
        return false;
    const TextureDesc& desc = found->second.Desc;
    if ((desc.Format != TextureFormat::RGBA8 && !IsBlockFormat(desc.Format)) || level < 0 ||
        level >= desc.MipLevels || face < 0 || face >= (desc.Cube ? 6 : 1))
        return false;
    const int w = std::max(1, desc.Width >> level), h = std::max(1, desc.Height >> level);
    rgba.resize(size_t(w) * h * 4);
    CollectErrors();
    glGetTextureSubImage(found->second.Name, level, 0, 0, face, w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                         GLsizei(rgba.size()), rgba.data());
    return !CollectErrors();
}

void GlGpuDevice::ReleaseTexture(GpuTexture texture)
{
    auto found = Textures.find(texture.Id);
    if (found == Textures.end())
        return;
    // A released depth target must not stay attached.
    if (found->second.Name == MainDepth)
        AttachDepth(MainFramebuffer, MainDepth, 0);
    // With the id cleared, IsMainDepth goes back to judging by size.
    if (texture.Id == MainDepthId)
        MainDepthId = 0;
    // Deleting a texture detaches it only from framebuffers bound at that moment. The remembered
    // name must also return to 0, or a new texture that GL gives the same name would look already
    // attached to AttachDepth.
    if (found->second.Name == OnlyDepth)
        AttachDepth(DepthFramebuffer, OnlyDepth, 0);
    glDeleteTextures(1, &found->second.Name);
    Textures.erase(found);
}

GpuSampler GlGpuDevice::CreateSampler(const SamplerDesc& desc)
{
    if (!Context)
        return {};
    GLuint sampler = 0;
    glCreateSamplers(1, &sampler);
    // Linear also blends between mip levels; otherwise both the texel and the level are the
    // nearest.
    bool linear = desc.Filtering == Filter::Linear;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressGl(desc.AddressU));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressGl(desc.AddressV));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, AddressGl(desc.AddressW));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, desc.MipLodBias);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, desc.MinLod);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, desc.MaxLod);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, desc.BorderColor);
    // The filters are not comparison filters, so the comparison function plays no part.
    glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    return {Store(Samplers, sampler)};
}

void GlGpuDevice::ReleaseSampler(GpuSampler sampler)
{
    auto found = Samplers.find(sampler.Id);
    if (found == Samplers.end())
        return;
    glDeleteSamplers(1, &found->second);
    Samplers.erase(found);
}

// Compiles and links the source as a program of a single stage, then ties its named blocks and
// textures to slots. The log is filled with whatever GL reports, so it may hold warnings even on
// success.
GpuShader GlGpuDevice::CreateShader(ShaderStage stage, const std::string& source, const ShaderBindings& bindings,
                                    std::string& log)
{
    log.clear();
    if (!Context)
        return {};
    const char* text = source.c_str();
    GLuint program = glCreateShaderProgramv(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, 1,
                                            &text);
    GLint linked = GL_FALSE, length = 0;
    if (program)
    {
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the terminating zero, so 1 means an empty log.
    if (length > 1)
    {
        log.resize(size_t(length));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        log.resize(std::strlen(log.c_str()));
    }
    if (!linked)
    {
        if (log.empty())
            log = "the shader could not be compiled";
        glDeleteProgram(program);
        // Errors left by the failed attempt are counted now, so the next checked call does not
        // take them for its own.
        CollectErrors();
        return {};
    }
    Shader shader{program, stage, {}};
    // Vertex blocks take bindings from 0 and pixel blocks those from GpuConstantSlots.
    // SetConstantBuffer uses the same sum, so the two have to change together.
    const int blockBase = stage == ShaderStage::Vertex ? 0 : GpuConstantSlots;
    for (const ShaderBindings::Block& block : bindings.Blocks)
    {
        GLuint index = glGetUniformBlockIndex(program, block.Name.c_str());
        // A block the linker dropped as unused has no index, which is not an error.
        if (index != GL_INVALID_INDEX && block.Slot >= 0 && block.Slot < GpuConstantSlots)
            glUniformBlockBinding(program, index, GLuint(blockBase + block.Slot));
    }
    for (const ShaderBindings::Texture& texture : bindings.Textures)
    {
        GLint location = glGetUniformLocation(program, texture.Name.c_str());
        // Unused uniforms have location -1 and are skipped, as are slots out of range. A negative
        // Sampler is let through because it marks a buffer.
        if (location < 0 || texture.Resource < 0 || texture.Resource >= GpuResourceSlots ||
            texture.Sampler >= GpuSamplerSlots || shader.Units.size() >= size_t(GpuResourceSlots))
            continue;
        // Units are handed out in order of accepted textures, not by slot: the third gets unit 2
        // in a pixel shader and GpuResourceSlots + 2 in a vertex shader.
        GLint unit = TextureUnitBase(stage) + GLint(shader.Units.size());
        glProgramUniform1i(program, location, unit);
        shader.Units.push_back({unit, texture.Resource, texture.Sampler});
    }
    return {Store(Shaders, shader)};
}

void GlGpuDevice::ReleaseShader(GpuShader shader)
{
    auto found = Shaders.find(shader.Id);
    if (found == Shaders.end())
        return;
    // Unbinding first empties the pipeline stage and, for a pixel shader, turns colour writes off.
    if (BoundShaders[StageIndex(found->second.Stage)] == shader.Id)
        SetShader(found->second.Stage, {});
    glDeleteProgram(found->second.Program);
    Shaders.erase(found);
}

// Builds a vertex array holding the formats and the slot of each attribute; buffers and strides
// are attached by PrepareDraw. All elements are checked before the object is made, so a rejected
// layout has nothing to release.
GpuInputLayout GlGpuDevice::CreateInputLayout(std::span<const InputElement> elements)
{
    if (!Context)
        return {};
    GLint maxAttributes = 16;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    for (const InputElement& e : elements)
        if (e.Location >= GLuint(maxAttributes) || e.Slot >= GLuint(GpuVertexSlots))
            return {};
    Layout layout;
    glCreateVertexArrays(1, &layout.Vao);
    for (const InputElement& e : elements)
    {
        AttributeInfo info = VertexFormatGl(e.Format);
        glEnableVertexArrayAttrib(layout.Vao, e.Location);
        if (info.Integer)
            glVertexArrayAttribIFormat(layout.Vao, e.Location, info.Components, info.Type, e.Offset);
        else
            glVertexArrayAttribFormat(layout.Vao, e.Location, info.Components, info.Type, GL_FALSE, e.Offset);
        glVertexArrayAttribBinding(layout.Vao, e.Location, e.Slot);
        // Per-instance data with a step rate of 0 never steps: every instance reads the first element.
        GLuint divisor = !e.PerInstance ? 0 : (e.StepRate == 0 ? 0xFFFFFFFFu : e.StepRate);
        // The divisor belongs to the slot, not the attribute. Elements sharing a slot should agree
        // on it, since the last one sets it for all of them.
        glVertexArrayBindingDivisor(layout.Vao, e.Slot, divisor);
    }
    return {Store(Layouts, layout)};
}

void GlGpuDevice::ReleaseInputLayout(GpuInputLayout layout)
{
    auto found = Layouts.find(layout.Id);
    if (found == Layouts.end())
        return;
    // Draws after this use EmptyVao until another layout is set.
    if (BoundLayout == layout.Id)
        BoundLayout = 0;
    glDeleteVertexArrays(1, &found->second.Vao);
    Layouts.erase(found);
}

void GlGpuDevice::ApplyRaster(const RasterDesc& desc)
{
    glPolygonMode(GL_FRONT_AND_BACK, desc.Fill == FillMode::Solid ? GL_FILL : GL_LINE);
    if (desc.Cull == CullMode::None)
        glDisable(GL_CULL_FACE);
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(desc.Cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // GL judges the winding in NDC whatever the clip origin, so Direct3D's screen sense carries over.
    glFrontFace(desc.FrontCounterClockwise ? GL_CCW : GL_CW);
    if (desc.DepthBias != 0)
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        // The factor of 0 leaves out the slope term, so DepthBias is a constant offset in units of
        // the smallest depth step.
        glPolygonOffset(0.0f, float(desc.DepthBias));
    }
    else
    {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
    // Without depth clipping, geometry beyond the near or far plane is kept and its depth clamped
    // to the range.
    if (desc.DepthClip)
        glDisable(GL_DEPTH_CLAMP);
    else
        glEnable(GL_DEPTH_CLAMP);
    ScissorOn = desc.Scissor;
    if (ScissorOn)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

void GlGpuDevice::ApplyBlend(const BlendDesc& desc)
{
    if (desc.Enable)
    {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(BlendFactorGl(desc.SrcColor), BlendFactorGl(desc.DestColor), BlendFactorGl(desc.SrcAlpha),
                            BlendFactorGl(desc.DestAlpha));
        glBlendEquationSeparate(BlendOpGl(desc.ColorOp), BlendOpGl(desc.AlphaOp));
    }
    else
        glDisable(GL_BLEND);
    // Kept apart from GL's mask, because the mask sent also depends on the bound pixel shader and
    // is recomputed when that changes.
    ColourMask = desc.WriteMask;
    ApplyColourMask();
}

void GlGpuDevice::ApplyColourMask()
{
    // Without a pixel program Direct3D writes no colour (depth only, as the shadow pass relies
    // on); GL would write undefined values, so colour writes are off until one is bound.
    const uint8_t mask = BoundShaders[1] ? ColourMask : 0;
    // A mask of 0x07 writes red, green and blue and leaves alpha alone.
    glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
}

void GlGpuDevice::ApplyDepth(const DepthStencilDesc& desc)
{
    CurrentDepth = desc;
    // A disabled depth test in GL also stops depth writes, as Direct3D's does. The window's depth
    // buffer is always there, so a frame bound there without a depth texture tests nothing.
    if (desc.DepthEnable && !WindowWithoutDepth)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(ComparisonGl(desc.DepthFunc));
    glDepthMask(desc.DepthWrite ? GL_TRUE : GL_FALSE);
}

// Id 0 or an unknown id applies the default description, so an empty handle resets the state. The
// blend and depth setters do the same.
void GlGpuDevice::SetRasterState(GpuRasterState state)
{
    auto found = Rasters.find(state.Id);
    ApplyRaster(found == Rasters.end() ? RasterDesc{} : found->second);
}

void GlGpuDevice::SetBlendState(GpuBlendState state)
{
    auto found = Blends.find(state.Id);
    ApplyBlend(found == Blends.end() ? BlendDesc{} : found->second);
}

void GlGpuDevice::SetDepthStencilState(GpuDepthStencilState state)
{
    auto found = Depths.find(state.Id);
    ApplyDepth(found == Depths.end() ? DepthStencilDesc{} : found->second);
}

void GlGpuDevice::SetSampler(ShaderStage stage, int slot, GpuSampler sampler)
{
    if (slot >= 0 && slot < GpuSamplerSlots)
        BoundSamplers[StageIndex(stage)][slot] = sampler.Id;
}

// Shares its slots with SetShaderBuffer: the later of the two calls decides what the slot holds.
// Nothing reaches GL until a draw.
void GlGpuDevice::SetTexture(ShaderStage stage, int slot, GpuTexture texture)
{
    if (slot < 0 || slot >= GpuResourceSlots)
        return;
    BoundResources[StageIndex(stage)][slot] = texture.Id;
    ResourceIsBuffer[StageIndex(stage)][slot] = false;
}

void GlGpuDevice::SetShaderBuffer(ShaderStage stage, int slot, GpuBuffer buffer)
{
    if (slot < 0 || slot >= GpuResourceSlots)
        return;
    BoundResources[StageIndex(stage)][slot] = buffer.Id;
    ResourceIsBuffer[StageIndex(stage)][slot] = true;
}

// Binds at once, and an unknown buffer clears the binding. UpdateBuffer keeps the buffer's GL
// name, so new contents need no second bind.
void GlGpuDevice::SetConstantBuffer(ShaderStage stage, int slot, GpuBuffer buffer)
{
    if (!Context || slot < 0 || slot >= GpuConstantSlots)
        return;
    auto found = Buffers.find(buffer.Id);
    GLuint binding = GLuint((stage == ShaderStage::Vertex ? 0 : GpuConstantSlots) + slot);
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, found == Buffers.end() ? 0 : found->second.Name);
}

// A shader made for the other stage is treated as none, which empties the stage.
void GlGpuDevice::SetShader(ShaderStage stage, GpuShader shader)
{
    if (!Context)
        return;
    auto found = Shaders.find(shader.Id);
    bool usable = found != Shaders.end() && found->second.Stage == stage;
    BoundShaders[StageIndex(stage)] = usable ? shader.Id : 0;
    glUseProgramStages(Pipeline, stage == ShaderStage::Vertex ? GL_VERTEX_SHADER_BIT : GL_FRAGMENT_SHADER_BIT,
                       usable ? found->second.Program : 0);
    if (stage == ShaderStage::Pixel)
        ApplyColourMask();
}

void GlGpuDevice::SetVertexBuffer(int slot, GpuBuffer buffer, uint32_t stride, uint32_t offset)
{
    if (slot < 0 || slot >= GpuVertexSlots)
        return;
    BoundVertexBuffers[slot] = buffer.Id;
    Strides[slot] = stride;
    Offsets[slot] = offset;
}

void GlGpuDevice::SetViewport(const GpuViewport& viewport)
{
    if (!Context)
        return;
    // With the upper-left clip origin the viewport's y counts rows from the top, as Direct3D's does.
    Viewport = viewport;
    ApplyViewport();
}

// An id that is unknown or not a Depth32F texture detaches the current one. The caller's
// remembered name saves the GL call when nothing changes, so it has to mirror the framebuffer
// exactly.
void GlGpuDevice::AttachDepth(GLuint framebuffer, GLuint& attached, uint32_t depth)
{
    auto found = Textures.find(depth);
    GLuint name = found == Textures.end() || found->second.Desc.Format != TextureFormat::Depth32F ? 0
                                                                                                  : found->second.Name;
    if (name != attached)
    {
        glNamedFramebufferTexture(framebuffer, GL_DEPTH_ATTACHMENT, name, 0);
        attached = name;
    }
}

// Chooses between the window, the swap-chain framebuffer and the depth-only framebuffer. The back
// buffer's depth id is recorded on both paths, so ChoosePresentPath can bind the same pair again
// when the path changes.
void GlGpuDevice::SetRenderTargets(bool backBuffer, GpuTexture depth)
{
    if (!Context)
        return;
    BackBufferBound = backBuffer;
    auto found = Textures.find(depth.Id);
    const bool depthless = backBuffer && Direct &&
                           (found == Textures.end() || found->second.Desc.Format != TextureFormat::Depth32F);
    if (depthless != WindowWithoutDepth)
    {
        WindowWithoutDepth = depthless;
        // Applied again because the flag decides whether the depth test may be on.
        ApplyDepth(CurrentDepth);
    }
    if (backBuffer && Direct)
    {
        // The texture itself is not attached here; the id lets ClearDepth recognise it and clear
        // the window's depth buffer instead.
        MainDepthId = depth.Id;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        DrawToWindow(true);
        TargetBound = true;
    }
    else if (backBuffer)
    {
        MainDepthId = depth.Id;
        AttachDepth(MainFramebuffer, MainDepth, depth.Id);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, MainFramebuffer);
        DrawToWindow(false);
        TargetBound = true;
    }
    else
    {
        DrawToWindow(false);
        AttachDepth(DepthFramebuffer, OnlyDepth, depth.Id);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, DepthFramebuffer);
        // Without a usable depth texture this framebuffer has nothing to draw into, so draws are
        // skipped.
        TargetBound = OnlyDepth != 0;
    }
}

// Returns bindings and state to the defaults and leaves no target bound. Targets, viewport and a
// vertex shader have to be set again before a draw produces output. Resources and the remembered
// main depth texture are kept.
void GlGpuDevice::ClearState()
{
    if (!Context)
        return;
    // Cleared before ApplyDepth runs below, or the default depth test would be held off.
    WindowWithoutDepth = false;
    std::memset(BoundResources, 0, sizeof BoundResources);
    std::memset(ResourceIsBuffer, 0, sizeof ResourceIsBuffer);
    std::memset(BoundSamplers, 0, sizeof BoundSamplers);
    std::memset(BoundVertexBuffers, 0, sizeof BoundVertexBuffers);
    BoundLayout = 0;
    BoundIndexBuffer = 0;
    SetShader(ShaderStage::Vertex, {});
    SetShader(ShaderStage::Pixel, {});
    for (int binding = 0; binding < 2 * GpuConstantSlots; ++binding)
        glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(binding), 0);
    ApplyRaster({});
    ApplyBlend({});
    ApplyDepth({});
    Mode = GL_TRIANGLES;
    DrawToWindow(false);
    // Stops ChoosePresentPath from binding the back buffer again on its own.
    BackBufferBound = false;
    SetViewport({0, 0, 0, 0, 0, 1});
    glScissor(0, 0, 0, 0);  // Direct3D's default scissor rectangle is empty
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, DepthFramebuffer);
    AttachDepth(DepthFramebuffer, OnlyDepth, 0);
    TargetBound = false;
}

void GlGpuDevice::ClearBackBuffer(const float rgba[4])
{
    if (!Context)
        return;
    if (!Direct)
    {
        // Clearing the texture itself ignores the scissor test and colour mask, so nothing has to
        // be lifted or restored.
        glClearTexImage(SwapColour, 0, GL_RGBA, GL_FLOAT, rgba);
        return;
    }
    // Framebuffer clears obey the scissor test and colour mask; both are lifted so the whole
    // window is cleared, then restored from the shadowed values.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearNamedFramebufferfv(0, GL_COLOR, 0, rgba);
    if (ScissorOn)
        glEnable(GL_SCISSOR_TEST);
    ApplyColourMask();
}

// A handle that is not a Depth32F texture counts as an error and clears nothing.
void GlGpuDevice::ClearDepth(GpuTexture depth, float value)
{
    auto found = Textures.find(depth.Id);
    if (found == Textures.end() || found->second.Desc.Format != TextureFormat::Depth32F)
    {
        ++Errors;
        return;
    }
    if (Direct && IsMainDepth(depth.Id, found->second.Desc))
    {
        // The window's depth buffer stands in for it; the clear ignores the bound state.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        // With its stencil, which nothing uses: a depth-only clear of the packed buffer has to
        // keep the stencil bits, and the software rasteriser then reads every word back.
        glClearNamedFramebufferfi(0, GL_DEPTH_STENCIL, 0, value, 0);
        glDepthMask(CurrentDepth.DepthWrite ? GL_TRUE : GL_FALSE);
        if (ScissorOn)
            glEnable(GL_SCISSOR_TEST);
        return;
    }
    glClearTexImage(found->second.Name, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
}

// Looks up what is recorded for each unit the shader uses. Ids are resolved at draw time, so a
// resource released since it was set binds 0.
void GlGpuDevice::BindShaderResources(ShaderStage stage)
{
    auto shader = Shaders.find(BoundShaders[StageIndex(stage)]);
    if (shader == Shaders.end())
        return;
    const int s = StageIndex(stage);
    for (const UnitBinding& unit : shader->second.Units)
    {
        uint32_t id = BoundResources[s][unit.Resource];
        GLuint name = 0;
        if (ResourceIsBuffer[s][unit.Resource])
        {
            auto buffer = Buffers.find(id);
            name = buffer == Buffers.end() ? 0 : buffer->second.View;
        }
        else
        {
            auto texture = Textures.find(id);
            name = texture == Textures.end() ? 0 : texture->second.Name;
        }
        glBindTextureUnit(GLuint(unit.Unit), name);
        if (unit.Sampler >= 0)
        {
            auto sampler = Samplers.find(BoundSamplers[s][unit.Sampler]);
            // Sampler 0 lets the texture's own parameters apply.
            glBindSampler(GLuint(unit.Unit), sampler == Samplers.end() ? 0 : sampler->second);
        }
    }
}

// Turns the recorded bindings into GL state before each draw. False means the draw is to be
// skipped, which is not counted as an error.
bool GlGpuDevice::PrepareDraw()
{
    // No vertex program or no target: the draw produces nothing, as it would on Direct3D.
    if (!Context || !BoundShaders[0] || !TargetBound)
        return false;
    auto layout = Layouts.find(BoundLayout);
    GLuint vao = layout == Layouts.end() ? EmptyVao : layout->second.Vao;
    glBindVertexArray(vao);
    for (int slot = 0; slot < GpuVertexSlots; ++slot)
    {
        auto buffer = Buffers.find(BoundVertexBuffers[slot]);
        // Buffers and strides are stored in the vertex array, while the setters record them for
        // the device, so every slot is written again for whichever array is used now. Empty slots
        // get buffer 0, which removes leftovers from earlier draws.
        glVertexArrayVertexBuffer(vao, GLuint(slot), buffer == Buffers.end() ? 0 : buffer->second.Name,
                                  GLintptr(Offsets[slot]), GLsizei(Strides[slot]));
    }
    auto index = Buffers.find(BoundIndexBuffer);
    glVertexArrayElementBuffer(vao, index == Buffers.end() ? 0 : index->second.Name);
    BindShaderResources(ShaderStage::Vertex);
    BindShaderResources(ShaderStage::Pixel);
    return true;
}

void GlGpuDevice::Draw(uint32_t vertexCount, uint32_t startVertex)
{
    if (PrepareDraw())
        glDrawArrays(Mode, GLint(startVertex), GLsizei(vertexCount));
}

void GlGpuDevice::DrawInstanced(uint32_t vertexCount, uint32_t instanceCount)
{
    if (PrepareDraw())
        glDrawArraysInstanced(Mode, 0, GLsizei(vertexCount), GLsizei(instanceCount));
}

void GlGpuDevice::DrawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount)
{
    // Without an index buffer the null offset below would have nothing to refer to.
    if (!Buffers.count(BoundIndexBuffer))
        return;
    // Indices are 32-bit and read from the start of the buffer.
    if (PrepareDraw())
        glDrawElementsInstanced(Mode, GLsizei(indexCount), GL_UNSIGNED_INT, nullptr, GLsizei(instanceCount));
}

// Used by the destructor and by Create's failure paths; a second call finds no context and
// returns. The deletes need the context current, so it is made current first and destroyed last.
void GlGpuDevice::Destroy()
{
    if (!Context)
        return;
    SDL_GL_MakeCurrent(Window, Context);
    for (auto& [id, b] : Buffers)
    {
        glDeleteTextures(1, &b.View);
        glDeleteBuffers(1, &b.Name);
    }
    for (auto& [id, t] : Textures)
        glDeleteTextures(1, &t.Name);
    for (auto& [id, s] : Samplers)
        glDeleteSamplers(1, &s);
    for (auto& [id, s] : Shaders)
        glDeleteProgram(s.Program);
    for (auto& [id, l] : Layouts)
        glDeleteVertexArrays(1, &l.Vao);
    // Emptied so that handles still held by callers find nothing afterwards.
    Buffers.clear();
    Textures.clear();
    Samplers.clear();
    Shaders.clear();
    Layouts.clear();
    Rasters.clear();
    Blends.clear();
    Depths.clear();
    glDeleteTextures(1, &SwapColour);
    glDeleteFramebuffers(1, &MainFramebuffer);
    glDeleteFramebuffers(1, &DepthFramebuffer);
    glDeleteVertexArrays(1, &EmptyVao);
    glDeleteProgramPipelines(1, &Pipeline);
    SwapColour = MainFramebuffer = DepthFramebuffer = EmptyVao = Pipeline = 0;
    SDL_GL_MakeCurrent(Window, nullptr);
    SDL_GL_DeleteContext(Context);
    Context = nullptr;
    Info.clear();
}

}  // namespace

// The device has no context yet; until Create succeeds, its create calls return invalid handles
// and draws do nothing.
std::unique_ptr<GpuDevice> CreateGlGpuDevice() { return std::make_unique<GlGpuDevice>(); }

}  // namespace platform
