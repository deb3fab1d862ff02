// The device's vertex- and pixel-program tables: compiling the shader files, input layouts from
// the vertex signature and the optional layout file, and the per-program instance buffers.

#include "engine/core/util/PathHelpers.h"
#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/device/ShaderPrograms.h"
#include "engine/platform/system/FileSystem.h"

#include <cctype>
#include <cstdio>

using platform::ShaderStage;

namespace
{

// The layout file's numbers in order; past the end, or after anything that is not a number,
// every number reads as 0.
struct NumberCursor
{
    // Null stands for a layout file that could not be opened; each element then gets slot 0,
    // per-vertex data and step rate 0.
    const std::string* Text;
    size_t At = 0;
    // Stays set once raised, so a stray character cannot shift later numbers into the wrong field.
    // With "0 1 x 2" the third read and those after it give 0, and the 2 is never reached.
    bool Failed = false;

    uint32_t Next()
    {
        if (!Text || Failed)
            return 0;
        while (At < Text->size() && std::isspace(static_cast<unsigned char>((*Text)[At])))
            ++At;
        if (At >= Text->size() || !std::isdigit(static_cast<unsigned char>((*Text)[At])))
        {
            Failed = true;
            return 0;
        }
        uint64_t value = 0;
        while (At < Text->size() && std::isdigit(static_cast<unsigned char>((*Text)[At])))
        {
            value = value * 10 + uint64_t((*Text)[At++] - '0');
            // Saturates instead of wrapping. The capped value times ten plus nine still fits in 64
            // bits, so a digit run of any length is harmless.
            if (value > UINT32_MAX)
                value = UINT32_MAX;
        }
        return uint32_t(value);
    }
};

// The highest set bit of the mask decides the component count, so gaps count as components: mask 5
// gives three. Masks of 0 or above 15 and component type Other fail, leaving format and size
// untouched.
bool ElementFormat(const platform::ShaderInput& input, platform::VertexFormat& format, uint32_t& size)
{
    int components = 0;
    if (input.Mask == 1)
        components = 1;
    else if (input.Mask >= 2 && input.Mask <= 3)
        components = 2;
    else if (input.Mask >= 4 && input.Mask <= 7)
        components = 3;
    else if (input.Mask >= 8 && input.Mask <= 15)
        components = 4;
    int base = 0;
    switch (input.Type)
    {
    case platform::ShaderComponentType::Float:
        base = int(platform::VertexFormat::Float1);
        break;
    case platform::ShaderComponentType::Int:
        base = int(platform::VertexFormat::Int1);
        break;
    case platform::ShaderComponentType::UInt:
        base = int(platform::VertexFormat::UInt1);
        break;
    case platform::ShaderComponentType::Other:
        return false;
    }
    if (components == 0)
        return false;
    // Relies on the one- to four-component formats of a type being consecutive enumerators. Float
    // with mask 7 gives Float1 + 2 and 12 bytes.
    format = platform::VertexFormat(base + components - 1);
    size = uint32_t(components) * 4;
    return true;
}

} // namespace

// Pairs the shader's inputs, in signature order, with three numbers each from the layout text. On
// false, elements may still hold the inputs handled before the bad one, so callers must drop the
// result.
bool MakeInputElements(std::span<const platform::ShaderInput> inputs, const std::string* layoutText,
                       std::vector<platform::InputElement>& elements)
{
    elements.clear();
    NumberCursor numbers{layoutText};
    uint32_t vertexOffset = 0, instanceOffset = 0;
    for (const platform::ShaderInput& input : inputs)
    {
        // Skipped before any number is read: the layout file has no triple for a system value, and
        // it takes no room in the vertex.
        if (input.SystemValue)
            continue;
        platform::InputElement element;
        element.Location = input.Location;
        // The order of these three reads is the file format: "1 1 1" means slot 1, per instance,
        // step rate 1.
        element.Slot = numbers.Next();
        const uint32_t slotClass = numbers.Next();
        element.StepRate = numbers.Next();
        if (slotClass > 1)
            return false;
        element.PerInstance = slotClass == 1;
        uint32_t size = 0;
        if (!ElementFormat(input, element.Format, size))
            return false;
        // Per-vertex and per-instance data are packed separately, whatever the slot number. Two
        // four-float vertex inputs land at 0 and 16, and a per-instance input after them starts
        // again at 0.
        uint32_t& offset = element.PerInstance ? instanceOffset : vertexOffset;
        element.Offset = offset;
        offset += size;
        elements.push_back(element);
    }
    return true;
}

// Takes ownership and replaces any earlier compiler. It has to run before programs are added:
// without a compiler a program fails to compile, yet its name is entered and not compiled again.
void GraphicsDevice::UseShaderCompiler(std::unique_ptr<platform::ShaderCompiler> compiler)
{
    Compiler = std::move(compiler);
}

// The entry point must be called VS in a vertex file and PS in a pixel file. An unset compiler is
// reported like a missing file, since the log is empty then too.
bool GraphicsDevice::CompileProgram(const std::string& path, ShaderStage stage, platform::CompiledShader& code)
{
    std::string log;
    if (!Compiler || !Compiler->CompileFile(path, stage == ShaderStage::Vertex ? "VS" : "PS", stage, code, log))
    {
        std::fprintf(stderr, "%s\n", log.empty() ? "Shader not found!" : log.c_str());
        std::printf("Failed to compile shader: %s\n", path.c_str());
        return false;
    }
    return true;
}

bool GraphicsDevice::CompileVertexProgram(const std::string& path, platform::CompiledShader& code)
{
    return CompileProgram(path, ShaderStage::Vertex, code);
}

bool GraphicsDevice::CompilePixelProgram(const std::string& path, platform::CompiledShader& code)
{
    return CompileProgram(path, ShaderStage::Pixel, code);
}

// The layout file is optional: if it cannot be read, the elements are still built from the
// shader's inputs with every number 0. Only an unusable input, a slot class above 1 or a refusal
// by the device fails.
bool GraphicsDevice::BuildInputLayout(const std::string& layoutPath, const platform::CompiledShader& code,
                                      platform::GpuInputLayout& layout)
{
    std::string text;
    const bool opened = platform::ReadTextFile(layoutPath, text);
    std::vector<platform::InputElement> elements;
    if (!MakeInputElements(code.Inputs, opened ? &text : nullptr, elements))
        return false;
    layout = GpuDevice->CreateInputLayout(elements);
    return bool(layout);
}

// Expects the shader at baseName with extension vs and the layout numbers beside it with extension
// il. The layout needs only the compiled inputs, so it is built even when the device rejects the
// shader.
bool GraphicsDevice::LoadVertexProgram(const std::string& baseName, VertexProgramRecord& record)
{
    platform::CompiledShader code;
    if (!CompileVertexProgram(PathReplaceExtension(baseName, "vs"), code))
        return false;
    std::string log;
    record.Shader = GpuDevice->CreateShader(ShaderStage::Vertex, code.Glsl, code.Bindings, log);
    if (!record.Shader)
        std::fprintf(stderr, "%s\n", log.c_str());
    const std::string layoutPath = PathReplaceExtension(baseName, "il");
    if (!BuildInputLayout(layoutPath, code, record.Layout))
    {
        std::printf("Failed to generate input layout: %s\n", layoutPath.c_str());
        return false;
    }
    return true;
}

bool GraphicsDevice::LoadPixelProgram(const std::string& baseName, PixelProgramRecord& record)
{
    platform::CompiledShader code;
    if (!CompilePixelProgram(PathReplaceExtension(baseName, "ps"), code))
        return false;
    std::string log;
    record.Shader = GpuDevice->CreateShader(ShaderStage::Pixel, code.Glsl, code.Bindings, log);
    if (!record.Shader)
        std::fprintf(stderr, "%s\n", log.c_str());
    return bool(record.Shader);
}

// Returns the index of the program with this name, loading it on first use. A later variant with
// the same name shares the first one's shader and instance buffer, so its own buffer size is
// ignored. Indices stay valid because entries are only appended here.
int32_t GraphicsDevice::AddVertexProgram(const VertexVariant& variant, const void* scratch)
{
    for (size_t i = VertexPrograms.size(); i-- > 0;)
        if (VertexPrograms[i].Name == variant.BaseName)
            return int32_t(i);
    VertexProgramRecord record;
    record.Name = variant.BaseName;
    // A program that cannot be loaded is still entered; its draws produce nothing.
    LoadVertexProgram(variant.BaseName, record);
    record.InstanceBuffer =
        GpuDevice->CreateBuffer(platform::BufferKind::Instance, variant.InstanceBufferSize, scratch, true);
    // Unlike a failed load, this leaves no entry, so the handles in the local record must be
    // released here. A later call with the same name tries again.
    if (!record.InstanceBuffer)
    {
        std::printf("Failed to create constant instance buffer for vtx shader: %s\n", variant.BaseName.c_str());
        GpuDevice->ReleaseShader(record.Shader);
        GpuDevice->ReleaseInputLayout(record.Layout);
        return -1;
    }
    VertexPrograms.push_back(std::move(record));
    return int32_t(VertexPrograms.size() - 1);
}

// Works by name like AddVertexProgram: a failed load is still entered and found again, while a
// failed constant buffer returns -1 and enters nothing.
int32_t GraphicsDevice::AddPixelProgram(const PixelVariant& variant)
{
    for (size_t i = PixelPrograms.size(); i-- > 0;)
        if (PixelPrograms[i].Name == variant.BaseName)
            return int32_t(i);
    PixelProgramRecord record;
    record.Name = variant.BaseName;
    LoadPixelProgram(variant.BaseName, record);
    // Size 0 means the program has no constant buffer, which is not an error.
    if (variant.ConstantBufferSize != 0)
    {
        record.ConstantBuffer =
            GpuDevice->CreateBuffer(platform::BufferKind::Constant, variant.ConstantBufferSize, nullptr, true);
        if (!record.ConstantBuffer)
        {
            std::printf("Failed to create constant object buffer for pixel shader: %s\n", variant.BaseName.c_str());
            GpuDevice->ReleaseShader(record.Shader);
            return -1;
        }
    }
    PixelPrograms.push_back(std::move(record));
    return int32_t(PixelPrograms.size() - 1);
}
