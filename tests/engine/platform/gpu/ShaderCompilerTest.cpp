// The HLSL compiler back end (no GPU needed) and the null compiler. Run from the run folder,
// where the build copies shaders/.

#include "engine/platform/gpu/ShaderCompiler.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace platform;

namespace
{

// One expected vertex input. ExpectInputs matches these by position, so a list has to follow the
// declaration order of the shader's inputs and leave out system values.
struct InputCase
{
    const char* Semantic;
    uint32_t Index;
    uint32_t Mask;
    ShaderComponentType Type;
};

// Compares the inputs that come from vertex buffers, one by one in order. The ASSERT in here
// returns from this helper alone, so the calling test carries on with its next shader after a
// mismatch in count.
void ExpectInputs(const CompiledShader& shader, std::initializer_list<InputCase> expected)
{
    // Holds pointers into shader.Inputs, so the shader must stay unchanged while they are in use.
    // System values are left out because the pipeline supplies them, not a vertex buffer.
    std::vector<const ShaderInput*> inputs;
    for (const ShaderInput& input : shader.Inputs)
        if (!input.SystemValue)
            inputs.push_back(&input);
    // Must come before the loop, which indexes inputs by the expected list's position and would
    // run past the end if the shader had fewer.
    ASSERT_EQ(inputs.size(), expected.size());
    size_t i = 0;
    for (const InputCase& e : expected)
    {
        SCOPED_TRACE(e.Semantic);
        EXPECT_EQ(inputs[i]->SemanticName, e.Semantic);
        EXPECT_EQ(inputs[i]->SemanticIndex, e.Index);
        EXPECT_EQ(inputs[i]->Mask, e.Mask);
        EXPECT_EQ(inputs[i]->Type, e.Type);
        // Locations count from 0 over the filtered list, so a system value must not use one up. In
        // POSITION, NORMAL, TEXCOORD the last has to be at location 2.
        EXPECT_EQ(inputs[i]->Location, uint32_t(i));
        ++i;
    }
}

// Looks for a texture and sampler register pair; a sampler of -1 stands for a resource read
// without one. The pointer goes into the shader's own list and dies when that shader is compiled
// into again.
const ShaderBindings::Texture* FindTexture(const CompiledShader& shader, int resource, int sampler)
{
    for (const ShaderBindings::Texture& t : shader.Bindings.Textures)
        if (t.Resource == resource && t.Sampler == sampler)
            return &t;
    return nullptr;
}

// A scratch folder that lives as long as the object. The process id in its name keeps test
// processes running side by side apart, but two objects alive in one process would share the
// folder, and the first destroyed would delete it for both.
class TempFolder
{
public:
    TempFolder() : Path(std::filesystem::temp_directory_path() / ("qw_shader_" + std::to_string(::getpid())))
    {
        // Makes the parent folder too. The inc folder has to exist beforehand because ofstream
        // does not create folders, and Write is called with names such as inc/Half.hlsli.
        std::filesystem::create_directories(Path / "inc");
    }
    ~TempFolder() { std::filesystem::remove_all(Path); }
    std::string Write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the returned path reaches a compiler.
        std::ofstream(Path / name) << text;
        return (Path / name).string();
    }
    std::filesystem::path Path;
};

} // namespace

TEST(HlslShaderCompiler, EveryProgramInTheShaderFolderCompiles)
{
    auto compiler = CreateHlslShaderCompiler();
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("shaders"))
    {
        const std::string ext = entry.path().extension().string();
        if (ext != ".vs" && ext != ".ps")
            continue;
        const bool vertex = ext == ".vs";
        // Declared inside the loop so that GLSL left from the previous program cannot satisfy the
        // version check of one that failed.
        CompiledShader out;
        std::string log;
        // EXPECT rather than ASSERT, so one broken program does not hide the results of those
        // after it.
        EXPECT_TRUE(compiler->CompileFile(entry.path().string(), vertex ? "VS" : "PS",
                                          vertex ? ShaderStage::Vertex : ShaderStage::Pixel, out, log))
            << entry.path() << "\n"
            << log;
        EXPECT_NE(out.Glsl.find("#version 410"), std::string::npos) << entry.path();
        ++count;
    }
    // The sum is 53. It catches a folder copied in part, which would otherwise pass, and it has to
    // be changed whenever a program is added or removed.
    EXPECT_EQ(count, 17 + 22 + 14); // 14 sun variants of the lit pixel programs
}

TEST(HlslShaderCompiler, VertexInputsComeInDeclarationOrderWithTheirFormats)
{
    auto compiler = CreateHlslShaderCompiler();
    CompiledShader out;
    std::string log;
    ASSERT_TRUE(compiler->CompileFile("shaders/TextureVtx.vs", "VS", ShaderStage::Vertex, out, log)) << log;
    // A mask has one bit per component: 15 is 1+2+4+8, so x to w, and 3 is 1+2, so x and y.
    ExpectInputs(out, {{"POSITION", 0, 15, ShaderComponentType::Float},
                       {"NORMAL", 0, 15, ShaderComponentType::Float},
                       {"TEXCOORD", 0, 3, ShaderComponentType::Float}});

    // Compiles into the same object as before, so the old inputs must be replaced. If they were
    // appended to, this list would hold 3 + 6 = 9 entries and fail the count.
    ASSERT_TRUE(compiler->CompileFile("shaders/BoneAnimVtx.vs", "VS", ShaderStage::Vertex, out, log)) << log;
    ExpectInputs(out, {{"POSITION", 0, 15, ShaderComponentType::Float},
                       {"NORMAL", 0, 15, ShaderComponentType::Float},
                       {"TEXCOORD", 0, 3, ShaderComponentType::Float},
                       {"TANGENT", 0, 15, ShaderComponentType::Float},
                       {"BLENDINDICES", 0, 15, ShaderComponentType::Int},
                       {"BLENDWEIGHT", 0, 15, ShaderComponentType::Float}});

    ASSERT_TRUE(compiler->CompileFile("shaders/ParticleQuadVtx.vs", "VS", ShaderStage::Vertex, out, log)) << log;
    ExpectInputs(out, {{"POSITION", 0, 3, ShaderComponentType::Float}, {"TEXCOORD", 0, 3, ShaderComponentType::Float}});
}

TEST(HlslShaderCompiler, RegistersBecomeBlockAndTextureBindings)
{
    auto compiler = CreateHlslShaderCompiler();
    CompiledShader vs, ps;
    std::string log;
    ASSERT_TRUE(compiler->CompileFile("shaders/TextureVtx_ShadowReceive.vs", "VS", ShaderStage::Vertex, vs, log))
        << log;
    // Stops the test here if the list is empty, before its first element is read.
    ASSERT_EQ(vs.Bindings.Blocks.size(), 1u);
    EXPECT_EQ(vs.Bindings.Blocks[0].Slot, 0);
    EXPECT_EQ(vs.ConstantBuffers[0].Name, "ViewConstants");
    ASSERT_EQ(vs.Bindings.Textures.size(), 1u);
    EXPECT_NE(FindTexture(vs, 0, -1), nullptr) << "the instance buffer at t0 takes no sampler";
    // The binding's name has to be the one the GLSL declares. GLSL 4.10 has no binding qualifier
    // in the source, so a program's textures and blocks are found by name.
    EXPECT_NE(vs.Glsl.find("uniform samplerBuffer " + vs.Bindings.Textures[0].Name), std::string::npos) << vs.Glsl;

    ASSERT_TRUE(compiler->CompileFile("shaders/NormalForward_Shadow.ps", "PS", ShaderStage::Pixel, ps, log)) << log;
    ASSERT_EQ(ps.Bindings.Blocks.size(), 1u);
    // The slot is the HLSL register, not the place in the list: this is the first and sole block,
    // yet its slot is 1.
    EXPECT_EQ(ps.Bindings.Blocks[0].Slot, 1);
    EXPECT_EQ(ps.ConstantBuffers[0].Name, "FrameConstants");
    // Constant buffers are made of 16-byte registers, and 608 is 38 of them. A change to the
    // members of FrameConstants can move this number.
    EXPECT_EQ(ps.ConstantBuffers[0].Size, 608u);
    // GLSL 4.10 joins texture and sampler in one uniform, so bindings are looked up as pairs.
    // Textures 0, 1 and 5 share sampler 0 and still have an entry each.
    EXPECT_NE(FindTexture(ps, 0, 0), nullptr); // Texture1 with the trilinear sampler
    EXPECT_NE(FindTexture(ps, 1, 0), nullptr); // the normal map
    EXPECT_NE(FindTexture(ps, 2, 2), nullptr); // the shadow map with a point sampler
    EXPECT_NE(FindTexture(ps, 5, 0), nullptr); // the scrolling light
    for (const ShaderBindings::Texture& t : ps.Bindings.Textures)
        EXPECT_NE(ps.Glsl.find("uniform sampler2D " + t.Name), std::string::npos) << t.Name;
    EXPECT_NE(ps.Glsl.find("uniform " + ps.Bindings.Blocks[0].Name), std::string::npos) << ps.Glsl;
}

TEST(HlslShaderCompiler, FailuresGiveTheCompilersTextOrNoneForAMissingFile)
{
    auto compiler = CreateHlslShaderCompiler();
    TempFolder folder;
    CompiledShader out;
    // Filled beforehand to show that the compiler clears it. An empty log after a failure is how a
    // caller tells a missing file from one that does not compile.
    std::string log = "stale";
    EXPECT_FALSE(compiler->CompileFile((folder.Path / "Missing.ps").string(), "PS", ShaderStage::Pixel, out, log));
    EXPECT_TRUE(log.empty());

    const std::string broken = folder.Write("Broken.ps", "float4 PS() : SV_Target\n{\n    return undefinedThing;\n}\n");
    EXPECT_FALSE(compiler->CompileFile(broken, "PS", ShaderStage::Pixel, out, log));
    EXPECT_NE(log.find("undefinedThing"), std::string::npos) << log;
    EXPECT_TRUE(out.Glsl.empty());

    // Valid HLSL, but without the requested entry point PS. Unlike the missing file, this has to
    // leave text in the log.
    const std::string noEntry = folder.Write("NoEntry.ps", "float4 Other() : SV_Target { return 1; }\n");
    EXPECT_FALSE(compiler->CompileFile(noEntry, "PS", ShaderStage::Pixel, out, log));
    EXPECT_FALSE(log.empty());

    // The program itself can be read and its include cannot, which counts as a compile error with
    // text, not as a missing file.
    const std::string badInclude =
        folder.Write("BadInclude.ps", "#include \"Nowhere.hlsli\"\nfloat4 PS() : SV_Target { return 1; }\n");
    EXPECT_FALSE(compiler->CompileFile(badInclude, "PS", ShaderStage::Pixel, out, log));
    EXPECT_FALSE(log.empty());

    // An include that includes itself is stopped, not followed for ever.
    const std::string loop = folder.Write("Loop.hlsli", "#include \"Loop.hlsli\"\n");
    const std::string loops =
        folder.Write("Loops.ps", "#include \"Loop.hlsli\"\nfloat4 PS() : SV_Target { return 1; }\n");
    EXPECT_FALSE(compiler->CompileFile(loops, "PS", ShaderStage::Pixel, out, log));
}

TEST(HlslShaderCompiler, IncludesAreFoundBesideTheIncludingFile)
{
    auto compiler = CreateHlslShaderCompiler();
    TempFolder folder;
    // Colour.hlsli names Half.hlsli without a folder. That resolves only if the search starts in
    // inc, beside Colour.hlsli, since there is no Half.hlsli beside Uses.ps.
    folder.Write("inc/Colour.hlsli", "#include \"Half.hlsli\"\nstatic const float4 Colour = float4(Half, 0, 0, 1);\n");
    folder.Write("inc/Half.hlsli", "static const float Half = 0.5;\n");
    const std::string path =
        folder.Write("Uses.ps", "#include \"inc/Colour.hlsli\"\nfloat4 PS() : SV_Target { return Colour; }\n");
    CompiledShader out;
    std::string log;
    EXPECT_TRUE(compiler->CompileFile(path, "PS", ShaderStage::Pixel, out, log)) << log;
}

TEST(NullShaderCompiler, AcceptsAnyReadableFileAndRefusesAMissingOne)
{
    auto compiler = CreateNullShaderCompiler();
    TempFolder folder;
    const std::string path = folder.Write("Anything.vs", "not HLSL at all");
    CompiledShader out;
    std::string log;
    EXPECT_TRUE(compiler->CompileFile(path, "VS", ShaderStage::Vertex, out, log));
    // The null compiler hands the file's text through unchanged and reports no inputs, so callers
    // cannot rely on reflection from it.
    EXPECT_EQ(out.Glsl, "not HLSL at all");
    EXPECT_TRUE(out.Inputs.empty());
    EXPECT_FALSE(compiler->CompileFile((folder.Path / "None.vs").string(), "VS", ShaderStage::Vertex, out, log));
    EXPECT_TRUE(log.empty());
}
