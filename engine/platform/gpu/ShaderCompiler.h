#pragma once
// The shader compiler: an HLSL file with an entry point and a stage in, the GLSL that
// GpuDevice::CreateShader takes out, with the vertex input signature and the table that ties
// the HLSL registers to the device's slots. Two back ends, chosen once at start-up with the GPU
// device: the HLSL compiler (glslang's HLSL front end to SPIR-V, then SPIRV-Cross to GLSL 4.10)
// and the null compiler, which accepts any file that can be read, for the null GPU device.
// Includes ("#include "Common.hlsli"") are looked up beside the including file.

#include "engine/platform/gpu/GpuDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

enum class ShaderComponentType : uint8_t
{
    Float,
    Int,
    UInt,
    Other
};

// One input parameter of a vertex program, as the signature declares it.
struct ShaderInput
{
    std::string SemanticName; // "TEXCOORD" of TEXCOORD0
    uint32_t SemanticIndex = 0;
    uint32_t Location = 0; // the GLSL input location the element must feed
    uint32_t Mask = 0;     // components used: 1, 3, 7 or 15
    ShaderComponentType Type = ShaderComponentType::Float;
    bool SystemValue = false; // SV_VertexID and the like, which take no vertex data
};

// A constant buffer as the compiled program lays it out, for checking against the C++ records.
struct ShaderConstantBuffer
{
    struct Member
    {
        std::string Name;
        uint32_t Offset = 0;
    };
    std::string Name;
    int Slot = 0; // register(bN)
    uint32_t Size = 0;
    std::vector<Member> Members;
};

struct CompiledShader
{
    std::string Glsl;
    // Uniform blocks and combined samplers by GLSL name, with their register(bN), (tN) and (sN)
    // slots; a texture read without a sampler (Buffer<float4>.Load) has sampler slot -1.
    ShaderBindings Bindings;
    std::vector<ShaderInput> Inputs; // vertex programs only, in declaration order
    std::vector<ShaderConstantBuffer> ConstantBuffers;
};

class ShaderCompiler
{
public:
    virtual ~ShaderCompiler() = default;

    // Compiles the file at path (a data path, opened as platform::OpenDataFile would). False on
    // failure, with the compiler's text in log, or log empty when the file cannot be read.
    virtual bool CompileFile(const std::string& path, const std::string& entryPoint, ShaderStage stage,
                             CompiledShader& out, std::string& log) = 0;
};

std::unique_ptr<ShaderCompiler> CreateHlslShaderCompiler();
// Reads the file and hands its text back as the "GLSL", with no inputs and no bindings.
std::unique_ptr<ShaderCompiler> CreateNullShaderCompiler();

} // namespace platform
