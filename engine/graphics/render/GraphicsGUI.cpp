// The front-end's GUI pass: quads of images and glyphs over the scene, and the glyph textures
// the font library renders into.

#include "engine/graphics/render/Graphics.h"

using platform::ShaderStage;

namespace
{

// The instance record of one GUI quad, as GUIQuadVtx reads it.
struct GUIQuadInstance
{
    float Colour[4];
    Matrix4 Matrix;
    float UVMin[2];
    float UVMax[2];
};
// 16 bytes of colour, 64 of matrix and 8 for each UV corner make 96. The record is uploaded as raw
// bytes, so a change of size has to be matched in the vertex program.
static_assert(sizeof(GUIQuadInstance) == 96);

// The pixel program of a GUI program, or none when it was not built.
platform::GpuShader GUIPixelShader(ShaderType type)
{
    if (Graphics::Resources.Programs.size() <= size_t(type))
        return {};
    const int32_t index = Graphics::Resources.Programs[size_t(type)].Main.DeviceIndex;
    // A negative index marks a program without a device object. The empty shader returned here is
    // what both draw methods test before they draw.
    if (index < 0 || size_t(index) >= Graphics::Device.PixelPrograms.size())
        return {};
    return Graphics::Device.PixelPrograms[size_t(index)].Shader;
}

} // namespace

// Sets the state shared by all GUI quads. The pixel program is left out because DrawGUIQuad and
// DrawGlyphQuad bind their own for each quad, so images and glyphs can be mixed in any order.
void Graphics::BeginGUIPass()
{
    GraphicsDevice& device = Device;
    platform::GpuDevice* gpu = device.Gpu();
    if (!gpu)
        return;
    device.BeginGUIQuads();
    // The shader is bound directly on the GPU device below, so the record of the current program
    // is kept by hand. It stays -1 when the GUI program cannot be found.
    device.CurrentVertexProgram = -1;
    if (Resources.Programs.size() > size_t(ShaderType::GUIQuad))
    {
        const int32_t index = Resources.Programs[size_t(ShaderType::GUIQuad)].Plain.DeviceIndex;
        if (index >= 0 && size_t(index) < device.VertexPrograms.size())
        {
            gpu->SetShader(ShaderStage::Vertex, device.VertexPrograms[size_t(index)].Shader);
            gpu->SetInputLayout(device.VertexPrograms[size_t(index)].Layout);
            device.CurrentVertexProgram = index;
        }
    }
    if (device.CurrentRaster != 2)
        device.SetRasterState(2);
    if (device.CurrentBlend != int32_t(BlendState::AlphaBlend))
        device.SetBlendState(int32_t(BlendState::AlphaBlend));
}

void Graphics::EndGUIPass()
{
    // Only the topology is put back; the blend state, raster state and programs stay as the GUI
    // pass left them, so the next pass has to set its own.
    if (platform::GpuDevice* gpu = Device.Gpu())
        gpu->SetTopology(platform::Topology::TriangleList);
}

void Graphics::DrawGUIQuad(const Matrix4& matrix, Vec2 uvMin, Vec2 uvMax, const Color& colour, int32_t texture)
{
    platform::GpuDevice* gpu = Device.Gpu();
    const platform::GpuShader shader = GUIPixelShader(ShaderType::GUIQuad);
    // Without its pixel program the quad would draw nothing anyway.
    if (!gpu || !shader)
        return;
    gpu->SetShader(ShaderStage::Pixel, shader);
    Device.BindTextureView(0, Textures.ViewIndex(texture));
    DrawQuad(matrix, uvMin, uvMax, colour);
}

void Graphics::DrawGlyphQuad(const Matrix4& matrix, const Color& colour, int32_t glyphTexture)
{
    platform::GpuDevice* gpu = Device.Gpu();
    const platform::GpuShader shader = GUIPixelShader(ShaderType::GUIFont);
    // The range test also turns away the -1 that AddGlyphTexture returns on failure, so callers
    // can pass that result straight on.
    if (!gpu || !shader || glyphTexture < 0 || size_t(glyphTexture) >= Device.GlyphTextures.size())
        return;
    gpu->SetShader(ShaderStage::Pixel, shader);
    gpu->SetTexture(ShaderStage::Pixel, 0, Device.GlyphTextures[size_t(glyphTexture)].Texture);
    // Trims 1.5% from each edge of the texture: on one 64 texels wide, that is 0.96 of a texel per
    // side.
    DrawQuad(matrix, Vec2(0.015f, 0.015f), Vec2(0.985f, 0.985f), colour);
}

void Graphics::DrawQuad(const Matrix4& matrix, Vec2 uvMin, Vec2 uvMax, const Color& colour)
{
    platform::GpuDevice* gpu = Device.Gpu();
    if (!gpu)
        return;
    const GUIQuadInstance instance{
        {colour.r, colour.g, colour.b, colour.a}, matrix, {uvMin.x, uvMin.y}, {uvMax.x, uvMax.y}};
    Device.UploadInstanceData(&instance, sizeof instance);
    // Four strip vertices form the quad's two triangles. Its place, colour and UVs come from the
    // instance record, so the upload has to come before the draw.
    gpu->Draw(4, 0);
    ++DrawCount;
}

int32_t Graphics::AddGlyphTexture(const GlyphImage& image)
{
    platform::GpuTexture texture;
    // The texture is made before the table is searched, so a failure leaves the table unchanged.
    if (!Device.Gpu() || !Device.CreateGlyphTexture(image, texture))
        return -1;
    std::vector<GlyphTexture>& table = Device.GlyphTextures;
    // The test precedes the decrement, which keeps the unsigned index from wrapping: a table of 3
    // is visited as 2, 1, 0 and an empty one not at all. Reusing an empty place leaves the indices
    // of the other glyph textures valid.
    for (size_t i = table.size(); i-- > 0;)
        if (!table[i].Texture)
        {
            table[i].Texture = texture;
            return int32_t(i);
        }
    table.push_back({texture});
    return int32_t(table.size() - 1);
}
