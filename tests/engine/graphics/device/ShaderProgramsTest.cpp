// The program table, the device's program tables, input layouts and the vertex and instance
// writers, on the null GPU device. Run from the run folder, where shaders/ is.

#include "engine/graphics/device/ShaderPrograms.h"

#include "engine/graphics/render/DrawItem.h"
#include "engine/graphics/models/FbxImport.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/models/ModelData.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "tests/support/TestEnvironment.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace platform;

namespace
{

// Graphics set up on the null GPU device with a chosen compiler; stdout and stderr captured.
class GraphicsStartUp : public testing::Test
{
protected:
    // Graphics takes ownership of the device and the compiler, and both have to be in place before
    // Init uses them. The capture wraps Init alone, so Output and Errors hold just what start-up
    // printed.
    void StartUp(std::unique_ptr<ShaderCompiler> compiler)
    {
        qwtest::TestWindow().CreateMainWindow("GameWindow", "Quarrowind - Tessaport", 1280, 720);
        auto gpu = std::make_unique<NullGpuDevice>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. Gpu
        // only observes the device, which Graphics::Device owns from then on.
        Gpu = gpu.get();
        Graphics::Device.UseGpuDevice(std::move(gpu));
        Graphics::Device.UseShaderCompiler(std::move(compiler));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Started = Graphics::Init(qwtest::TestWindow());
        Output = testing::internal::GetCapturedStdout();
        Errors = testing::internal::GetCapturedStderr();
    }

    // Graphics is global state, and gtest runs TearDown even when an ASSERT has ended the test
    // body, so the next test starts from a shut-down Graphics.
    void TearDown() override { Graphics::Shutdown(); }

    NullGpuDevice* Gpu = nullptr;
    bool Started = false;
    std::string Output;
    std::string Errors;
};

// The run folder's shaders copied to a folder of the test's own, which becomes the working
// directory, so that files can go missing without touching the build.
class ShaderFolderCopy
{
public:
    // The process id in the folder name keeps test processes that run side by side apart, and
    // remove_all clears what an earlier process with the same id may have left. Old is declared
    // before Path and so is filled first; the body needs both. With its default options, copy
    // takes the files directly in shaders/ but not subfolders.
    ShaderFolderCopy()
        : Old(std::filesystem::current_path()),
          Path(std::filesystem::temp_directory_path() / ("qw_programs_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
        std::filesystem::copy(Old / "shaders", Path / "shaders");
        std::filesystem::current_path(Path);
    }
    // The working directory goes back first, because the folder being removed must not be the
    // current one and later relative paths depend on it. As a local of the test body, the object
    // is destroyed before the fixture's TearDown runs.
    ~ShaderFolderCopy()
    {
        std::filesystem::current_path(Old);
        std::filesystem::remove_all(Path);
    }
    std::filesystem::path Old, Path;
};

// The mask has one bit per component, so 15 is a four-component input and 3 a two-component one.
// The input starts out as an ordinary one; a test that wants a system value sets that flag
// afterwards.
ShaderInput Input(const char* semantic, uint32_t location, uint32_t mask,
                  ShaderComponentType type = ShaderComponentType::Float)
{
    return {semantic, 0, location, mask, type, false};
}

} // namespace

TEST_F(GraphicsStartUp, BuildsEveryProgramInTableOrderCompilingSharedFilesOnce)
{
    StartUp(CreateNullShaderCompiler());
    ASSERT_TRUE(Started) << Output;
    EXPECT_EQ(Output.find("Failed"), std::string::npos) << Output;
    const auto& programs = Graphics::Resources.Programs;
    // An ASSERT, because the checks below index the table by fixed program numbers.
    ASSERT_EQ(programs.size(), size_t(ShaderTypeCount));
    const auto& vertex = Graphics::Device.VertexPrograms;
    const auto& pixel = Graphics::Device.PixelPrograms;
    EXPECT_EQ(vertex.size(), 17u);
    // Eight programs are lit, with two pixel programs each, which would give 16 sun variants.
    // Programs 6 and 9 share both of theirs, so 14 records remain.
    EXPECT_EQ(pixel.size(), 22u + 14u); // 14 sun variants of the lit programs
    EXPECT_EQ(vertex.front().Name, "shaders/ColorVtx");
    EXPECT_EQ(pixel.front().Name, "shaders/ColorUnlitForward");
    EXPECT_EQ(vertex.back().Name, "shaders/ParticleQuadVtx");
    EXPECT_EQ(pixel.back().Name, "shaders/ParticleQuad");
    // Vertex and pixel names are counted in one map, so a count of 2 means either a file entered
    // twice in one table or a name used in both.
    std::map<std::string, int> names;
    for (const auto& record : vertex)
    {
        ++names[record.Name];
        EXPECT_TRUE(record.Shader) << record.Name;
        EXPECT_TRUE(record.InstanceBuffer) << record.Name;
    }
    for (const auto& record : pixel)
        ++names[record.Name];
    for (const auto& [name, count] : names)
        EXPECT_EQ(count, 1) << name;

    // Shared files: one device record for every program that names them.
    EXPECT_EQ(programs[6].Main.DeviceIndex, programs[9].Main.DeviceIndex);
    EXPECT_EQ(programs[6].Shadow.DeviceIndex, programs[9].Shadow.DeviceIndex);
    // Sharing also happens between the variants of one program: drawing program 9 plain and
    // receiving shadows use the same vertex record, while casting has its own.
    EXPECT_EQ(programs[9].Plain.DeviceIndex, programs[9].ShadowReceive.DeviceIndex);
    EXPECT_NE(programs[9].Plain.DeviceIndex, programs[9].ShadowCast.DeviceIndex);
    EXPECT_EQ(programs[11].Plain.DeviceIndex, programs[12].Plain.DeviceIndex);
    EXPECT_EQ(vertex[size_t(programs[9].ShadowCast.DeviceIndex)].Name, "shaders/BoneAnimVtx_ShadowCast");

    for (int32_t t = 0; t < ShaderTypeCount; ++t)
    {
        SCOPED_TRACE(t);
        const ShaderProgram& p = programs[size_t(t)];
        // A variant has a device index exactly when it names a file. A variant without a name must
        // keep a negative index, so that it can't be mistaken for record 0.
        for (const VertexVariant* v : {&p.Plain, &p.ShadowCast, &p.ShadowReceive})
            EXPECT_EQ(v->DeviceIndex >= 0, !v->BaseName.empty());
        for (const PixelVariant* v : {&p.Main, &p.Shadow, &p.SunMain, &p.SunShadow})
            EXPECT_EQ(v->DeviceIndex >= 0, !v->BaseName.empty());
        // Lit programs, and only they, have sun variants of both their pixel programs.
        const bool lit = (t >= 1 && t <= 2) || (t >= 4 && t <= 9);
        EXPECT_EQ(p.SunMain.BaseName.empty(), !lit);
        if (lit)
        {
            EXPECT_EQ(p.SunMain.BaseName, p.Main.BaseName + "_Sun");
            EXPECT_EQ(p.SunShadow.BaseName, p.Shadow.BaseName + "_Sun");
        }
        // Programs 0 to 10 have both writers; from 11 on both pointers are null, so code that
        // calls them through the table has to know which programs it handles.
        EXPECT_EQ(p.WriteVertices == nullptr, t >= 11);
        EXPECT_EQ(p.WriteInstance == nullptr, t >= 11);
    }
    // Program 10 neither casts nor receives through programs of its own: its names are empty, and
    // by the rule checked in the loop its indices are negative.
    EXPECT_TRUE(programs[10].ShadowCast.BaseName.empty());
    EXPECT_TRUE(programs[10].Shadow.BaseName.empty());
    // 49152 bytes is 512 records of 96 bytes.
    EXPECT_EQ(programs[5].Plain.InstanceBufferSize, 49152u);
    // One skinned record is two palettes of 256 matrices at 64 bytes, 16384 each, then the world
    // matrix (64), the colour (16) and a last 16 bytes that hold the UV values: 32864 in all.
    EXPECT_EQ(programs[9].Plain.InstanceSize, 32864u);
    EXPECT_EQ(Graphics::Resources.ParticleVertex.InstanceBufferSize, 24576u);
    // The particle pair is kept outside Programs, yet it goes through the same device tables,
    // where it is the last entry of both.
    EXPECT_GE(Graphics::Resources.ParticleVertex.DeviceIndex, 0);
    EXPECT_GE(Graphics::Resources.ParticlePixel.DeviceIndex, 0);
    // One CreateShader call per record, 53 in total. A file compiled again and then thrown away
    // would leave the tables right but show up here.
    EXPECT_EQ(Gpu->CallCount("CreateShader"), 17u + 22u + 14u);
}

TEST_F(GraphicsStartUp, TheHlslCompilerGivesEveryVertexProgramItsLayout)
{
    StartUp(CreateHlslShaderCompiler());
    ASSERT_TRUE(Started);
    EXPECT_EQ(Output.find("Failed"), std::string::npos) << Output << Errors;
    std::map<std::string, size_t> layoutElements;
    for (const auto& record : Graphics::Device.VertexPrograms)
        EXPECT_TRUE(record.Layout) << record.Name;
    // Elements per layout, in program order: position + normal, + uv ...
    std::vector<std::string> layouts;
    // The rfind with position 0 is a starts-with test. Cutting the text at the arrow drops the
    // result part of the logged call, leaving the call name and the element count to compare.
    for (const std::string& call : Gpu->TakeCalls())
        if (call.rfind("CreateInputLayout", 0) == 0)
            layouts.push_back(call.substr(0, call.find(" ->")));
    ASSERT_EQ(layouts.size(), 17u);
    // The counts agree with the vertex writers' strides: two four-float elements for 32 bytes,
    // then uv, then tangent, then bone indices and weights for six. A layout and its writer have
    // to change together.
    EXPECT_EQ(layouts[0], "CreateInputLayout 2");  // ColorVtx
    EXPECT_EQ(layouts[3], "CreateInputLayout 3");  // TextureVtx
    EXPECT_EQ(layouts[6], "CreateInputLayout 4");  // NormalVtx
    EXPECT_EQ(layouts[12], "CreateInputLayout 6"); // BoneAnimVtx
    EXPECT_EQ(layouts[14], "CreateInputLayout 1"); // SkymapVtx
}

TEST_F(GraphicsStartUp, MissingFilesAreReportedAndTheProgramIsEnteredWithoutThem)
{
    // Declared before StartUp, so that the relative shader paths resolve inside the copy by the
    // time the files are read.
    ShaderFolderCopy folder;
    std::filesystem::remove("shaders/GUIFont.ps");
    std::filesystem::remove("shaders/SkymapVtx.vs");
    // A layout file with a slot class that is neither per vertex nor per instance.
    std::ofstream("shaders/GUIQuadVtx.il") << "0 2 0\n0 0 0\n";
    StartUp(CreateHlslShaderCompiler());
    ASSERT_TRUE(Started) << "start-up goes on";
    EXPECT_NE(Output.find("Failed to compile shader: shaders/GUIFont.ps\n"), std::string::npos) << Output;
    EXPECT_NE(Output.find("Failed to compile shader: shaders/SkymapVtx.vs\n"), std::string::npos) << Output;
    EXPECT_NE(Output.find("Failed to generate input layout: shaders/GUIQuadVtx.il\n"), std::string::npos) << Output;
    EXPECT_NE(Errors.find("Shader not found!"), std::string::npos) << Errors;
    // Only those lines.
    EXPECT_EQ(std::count(Output.begin(), Output.end(), '\n'), 3) << Output;

    const auto& programs = Graphics::Resources.Programs;
    ASSERT_EQ(programs.size(), size_t(ShaderTypeCount));
    // The index is still valid for a pixel program that failed to compile: the record is entered
    // with an empty Shader, so code that uses a record has to allow for that.
    const PixelProgramRecord& font = Graphics::Device.PixelPrograms[size_t(programs[12].Main.DeviceIndex)];
    EXPECT_EQ(font.Name, "shaders/GUIFont");
    EXPECT_FALSE(font.Shader);
    const VertexProgramRecord& sky = Graphics::Device.VertexPrograms[size_t(programs[10].Plain.DeviceIndex)];
    EXPECT_FALSE(sky.Shader);
    EXPECT_FALSE(sky.Layout);
    // The instance buffer is made even though the vertex shader is missing. A failed shader and a
    // failed buffer are treated differently: only the failed buffer leaves the variant without a
    // record, as the next test shows.
    EXPECT_TRUE(sky.InstanceBuffer);
    const VertexProgramRecord& quad = Graphics::Device.VertexPrograms[size_t(programs[11].Plain.DeviceIndex)];
    EXPECT_TRUE(quad.Shader);
    EXPECT_FALSE(quad.Layout);
}

// The set-up is spelled out instead of calling StartUp, because the failure has to be armed after
// Device.Init and before BuildPrograms. Armed earlier, it could hit a buffer that Init creates.
TEST_F(GraphicsStartUp, AnInstanceBufferThatCannotBeMadeGivesIndexMinusOne)
{
    qwtest::TestWindow().CreateMainWindow("GameWindow", "Quarrowind - Tessaport", 1280, 720);
    auto gpu = std::make_unique<NullGpuDevice>();
    Gpu = gpu.get();
    Graphics::Device.UseGpuDevice(std::move(gpu));
    Graphics::Device.UseShaderCompiler(CreateNullShaderCompiler());
    ASSERT_TRUE(Graphics::Device.Init(nullptr, 1280, 720));
    Gpu->FailCall("CreateBuffer");
    testing::internal::CaptureStdout();
    Graphics::BuildPrograms();
    const std::string output = testing::internal::GetCapturedStdout();
    // The comparison is on the whole output, so it also shows that one armed failure costs one
    // buffer and that building goes on past it.
    EXPECT_EQ(output, "Failed to create constant instance buffer for vtx shader: shaders/ColorVtx\n");
    EXPECT_EQ(Graphics::Resources.Programs[0].Plain.DeviceIndex, -1);
    // The failure stays with the one variant: the same program's shadow-cast variant is still
    // built.
    EXPECT_GE(Graphics::Resources.Programs[0].ShadowCast.DeviceIndex, 0);
    // The failed record is not entered, so the next program that names the file loads it again.
    EXPECT_EQ(Graphics::Resources.Programs[1].Plain.DeviceIndex, Graphics::Resources.Programs[2].Plain.DeviceIndex);
    // The equality above would also hold if both indices were -1; this rules that out.
    EXPECT_GE(Graphics::Resources.Programs[1].Plain.DeviceIndex, 0);
}

TEST(InputLayout, ElementsFollowTheSignatureAndTheLayoutFile)
{
    const ShaderInput textured[] = {Input("POSITION", 0, 15), Input("NORMAL", 1, 15), Input("TEXCOORD", 2, 3)};
    std::vector<InputElement> e;
    // A null layout file means slot 0 and per-vertex data for the inputs. Offsets are running
    // sums: 16 bytes for each four-float input puts the uv at 32.
    ASSERT_TRUE(MakeInputElements(textured, nullptr, e));
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].Offset, 0u);
    EXPECT_EQ(e[1].Offset, 16u);
    EXPECT_EQ(e[2].Offset, 32u);
    EXPECT_EQ(e[0].Format, VertexFormat::Float4);
    EXPECT_EQ(e[1].Format, VertexFormat::Float4);
    EXPECT_EQ(e[2].Format, VertexFormat::Float2);
    for (const InputElement& element : e)
    {
        EXPECT_EQ(element.Slot, 0u);
        EXPECT_FALSE(element.PerInstance);
    }
    EXPECT_EQ(e[2].Location, 2u);

    // Per-vertex and per-instance elements keep offsets of their own.
    const ShaderInput two[] = {Input("POSITION", 0, 15), Input("COLOR", 1, 15)};
    // Each line of a layout file describes one input: slot, class (0 per vertex, 1 per instance)
    // and step rate. The second line here reads as slot 0, per instance, advancing once per
    // instance.
    const std::string file = "0 0 0\n0 1 1\n";
    ASSERT_TRUE(MakeInputElements(two, &file, e));
    EXPECT_FALSE(e[0].PerInstance);
    EXPECT_EQ(e[0].Offset, 0u);
    EXPECT_TRUE(e[1].PerInstance);
    // Both elements are in slot 0 and both start at 0, because the running offset is kept per
    // class. One shared counter would give 16 here.
    EXPECT_EQ(e[1].Offset, 0u);
    EXPECT_EQ(e[1].StepRate, 1u);

    // A short file reads as zeros for what it lacks.
    const std::string shortFile = "1";
    ASSERT_TRUE(MakeInputElements(two, &shortFile, e));
    EXPECT_EQ(e[0].Slot, 1u);
    EXPECT_EQ(e[1].Slot, 0u);
    // The offset goes on from the first element although the two are in different slots: the
    // counter follows the class, not the slot.
    EXPECT_EQ(e[1].Offset, 16u);
}

// The highest bit of the mask decides the width, not the number of bits set. Mask 2 uses only the
// second component and still becomes Float2; mask 4 becomes a three-component format and mask 8 a
// four-component one.
TEST(InputLayout, FormatsByMaskAndTypeAndWhatCannotBeLaidOut)
{
    struct Case
    {
        uint32_t Mask;
        ShaderComponentType Type;
        VertexFormat Format;
    } cases[] = {
        {1, ShaderComponentType::UInt, VertexFormat::UInt1},   {3, ShaderComponentType::Int, VertexFormat::Int2},
        {2, ShaderComponentType::Float, VertexFormat::Float2}, {7, ShaderComponentType::Float, VertexFormat::Float3},
        {4, ShaderComponentType::UInt, VertexFormat::UInt3},   {15, ShaderComponentType::Int, VertexFormat::Int4},
        {8, ShaderComponentType::Float, VertexFormat::Float4},
    };
    for (const Case& c : cases)
    {
        // The second input is there to measure the first: its offset equals the size the first one
        // was given.
        const ShaderInput inputs[] = {Input("X", 0, c.Mask, c.Type), Input("Y", 1, 15)};
        std::vector<InputElement> e;
        ASSERT_TRUE(MakeInputElements(inputs, nullptr, e));
        EXPECT_EQ(e[0].Format, c.Format) << c.Mask;
        // The same rule in bytes, four per component up to the highest one used: mask 1 gives 4,
        // masks 2 and 3 give 8, 4 to 7 give 12, and from 8 up 16.
        const uint32_t size = c.Mask == 1 ? 4 : c.Mask <= 3 ? 8 : c.Mask <= 7 ? 12 : 16;
        EXPECT_EQ(e[1].Offset, size) << c.Mask;
    }

    // System values take no element.
    ShaderInput withId[] = {Input("POSITION", 0, 15), Input("SV_VERTEXID", 1, 1, ShaderComponentType::UInt)};
    withId[1].SystemValue = true;
    std::vector<InputElement> e;
    ASSERT_TRUE(MakeInputElements(withId, nullptr, e));
    EXPECT_EQ(e.size(), 1u);

    const ShaderInput matrix[] = {Input("WORLD", 0, 15, ShaderComponentType::Other)};
    EXPECT_FALSE(MakeInputElements(matrix, nullptr, e));
    // With an empty mask there is no component to choose a format from, so the whole call fails
    // rather than skipping the input.
    const ShaderInput none[] = {Input("EMPTY", 0, 0)};
    EXPECT_FALSE(MakeInputElements(none, nullptr, e));
    const std::string badClass = "0 2 0";
    // The span holds just the POSITION input, which was accepted a few lines up, so the class
    // value 2 is the one thing that can make this call fail.
    EXPECT_FALSE(MakeInputElements(std::span(withId, 1), &badClass, e));
}

// The shader compiler reports where it placed each constant, and the C++ records must agree.
// Moving, adding or resizing a field on one side only makes the shader read the wrong bytes
// without any compile error, which is what this test catches.
TEST(ConstantBuffers, TheCompiledLayoutsMatchTheCppRecordsByteForByte)
{
    auto compiler = CreateHlslShaderCompiler();
    CompiledShader vs, ps;
    std::string log;
    ASSERT_TRUE(compiler->CompileFile("shaders/TextureVtx.vs", "VS", ShaderStage::Vertex, vs, log)) << log;
    ASSERT_TRUE(compiler->CompileFile("shaders/NormalSpecForward_Shadow.ps", "PS", ShaderStage::Pixel, ps, log)) << log;
    // These are ASSERTs because element 0 is taken right after.
    ASSERT_EQ(vs.ConstantBuffers.size(), 1u);
    ASSERT_EQ(ps.ConstantBuffers.size(), 1u);
    const ShaderConstantBuffer& view = vs.ConstantBuffers[0];
    const ShaderConstantBuffer& frame = ps.ConstantBuffers[0];
    EXPECT_EQ(view.Size, sizeof(ViewConstants));
    EXPECT_EQ(frame.Size, sizeof(FrameConstants));

    // The pairs are listed in the order in which the compiler reports the members, since the loop
    // below compares by position. The shader's name and the C++ field's name may differ, as with
    // EyePosition and Eye.
    const std::vector<std::pair<std::string, size_t>> viewOffsets = {
        {"ViewProjection", offsetof(ViewConstants, ViewProjection)},
        {"Screen", offsetof(ViewConstants, Screen)},
        {"LightViewProjection", offsetof(ViewConstants, LightViewProjection)},
        {"EyePosition", offsetof(ViewConstants, Eye)},
        {"CameraUp", offsetof(ViewConstants, CamUp)},
        {"CameraRight", offsetof(ViewConstants, CamRight)},
    };
    const std::vector<std::pair<std::string, size_t>> frameOffsets = {
        {"Directional", offsetof(FrameConstants, Directional)},
        {"Points", offsetof(FrameConstants, Point)},
        {"Spots", offsetof(FrameConstants, Spot)},
        {"Ambient", offsetof(FrameConstants, Ambient)},
        {"EyeWorld", offsetof(FrameConstants, Eye)},
        {"SpecularPower", offsetof(FrameConstants, SpecularPower)},
        {"SpecularStrength", offsetof(FrameConstants, SpecularStrength)},
        {"ShadowBias", offsetof(FrameConstants, ShadowBias)},
        {"ShadowOn", offsetof(FrameConstants, ShadowOn)},
        {"DirectionalCount", offsetof(FrameConstants, DirectionalCount)},
        {"PointCount", offsetof(FrameConstants, PointCount)},
        {"SpotCount", offsetof(FrameConstants, SpotCount)},
        {"ShadowMapWidth", offsetof(FrameConstants, ShadowMapWidth)},
        {"ShadowMapHeight", offsetof(FrameConstants, ShadowMapHeight)},
        {"ScrollOffset", offsetof(FrameConstants, ScrollOffset)},
        {"ScrollInvTile", offsetof(FrameConstants, ScrollInvTile)},
        {"ScrollColour", offsetof(FrameConstants, ScrollColour)},
    };
    // Pointers are paired rather than the objects, so nothing is copied and both pairs have the
    // same type, which the braced list needs.
    for (const auto& [buffer, expected] : {std::pair{&view, &viewOffsets}, std::pair{&frame, &frameOffsets}})
    {
        // The counts must match before the loop indexes both lists. A constant added to the shader
        // alone fails here.
        ASSERT_EQ(buffer->Members.size(), expected->size()) << buffer->Name;
        for (size_t i = 0; i < expected->size(); ++i)
        {
            EXPECT_EQ(buffer->Members[i].Name, (*expected)[i].first);
            EXPECT_EQ(buffer->Members[i].Offset, (*expected)[i].second) << (*expected)[i].first;
        }
    }
    // The light records inside their arrays.
    static_assert(sizeof(DirectionalLightRecord) == 32 && sizeof(PointLightRecord) == 32);
    // Elements of a constant buffer array start on 16-byte boundaries, so a record size that is a
    // multiple of 16 lets a C++ array line up with the shader's without padding between elements.
    static_assert(sizeof(SpotLightRecord) == 48 && offsetof(SpotLightRecord, CosCone) == 44);
}

TEST(VertexWriters, EachFormatWritesWhatItNeedsOrNothing)
{
    MeshData full;
    full.Positions = {{1, 2, 3}, {4, 5, 6}};
    full.Normals = {{0, 1, 0}}; // fewer normals than positions
    full.UVs = {{0.25f, 0.75f}, {0.5f, 0.5f}};
    full.Tangents = {{1, 0, 0}, {0, 0, 1}};
    // Indices and weights are flat arrays with four entries per vertex, so the second vertex owns
    // entries 4 to 7.
    full.BoneIndices = {1, 2, 3, 4, 5, 6, 7, 8};
    full.BoneWeights = {0.5f, 0.5f, 0, 0, 1, 0, 0, 0};
    MeshData noUVs = full;
    noUVs.UVs.clear();

    struct Case
    {
        const char* Name;
        VertexWriter Write;
        // Bytes per vertex. Position and normal take 16 each, uv 8, tangent, bone indices and
        // weights 16 each, so Skinned is 16 + 16 + 8 + 16 + 16 + 16 = 88.
        uint32_t Stride;
        bool WritesWithoutUVs;
    } cases[] = {
        {"Color", WriteColorVertices, 32, true},
        {"Textured", WriteTexturedVertices, 40, false},
        {"NormalMapped", WriteNormalMappedVertices, 56, false},
        {"Terrain", WriteTerrainVertices, 40, false},
        {"Skinned", WriteSkinnedVertices, 88, false},
        {"Position", WritePositionVertices, 16, true},
    };
    std::vector<uint8_t> out(1024);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The 99s make sure the writer sets both outputs itself; a writer that returned early
        // without touching them would fail the checks.
        uint32_t count = 99, stride = 99;
        c.Write(full, count, stride, out.data(), out.size());
        EXPECT_EQ(count, 2u);
        EXPECT_EQ(stride, c.Stride);
        c.Write(noUVs, count, stride, out.data(), out.size());
        EXPECT_EQ(count, c.WritesWithoutUVs ? 2u : 0u);
        EXPECT_EQ(stride, c.WritesWithoutUVs ? c.Stride : 0u);
        // A mesh that does not fit the buffer is not written at all.
        c.Write(full, count, stride, out.data(), c.Stride + 1);
        // Stride + 1 bytes would hold the first of the two vertices, but the writer needs room for
        // both and reports zero instead of a partial mesh.
        EXPECT_EQ(count, 0u);
    }

    uint32_t count = 0, stride = 0;
    WriteSkinnedVertices(full, count, stride, out.data(), out.size());
    const float* v = reinterpret_cast<const float*>(out.data() + 88); // the second vertex
    // The position gets a fourth component of 1; the normal and the tangent get 0. Vertex 1 has no
    // normal in the mesh, so floats 4 to 7 are zeros rather than a read past the end of Normals.
    EXPECT_EQ(std::vector<float>(v, v + 14),
              (std::vector<float>{4, 5, 6, 1, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0})); // no normal: zero
    int32_t bones[4];
    // The indices are stored as integers among the floats, in places 14 to 17, so their bytes are
    // copied out instead of being read through the float pointer. The weights follow from place
    // 18.
    std::memcpy(bones, v + 14, sizeof bones);
    EXPECT_EQ(bones[0], 5);
    EXPECT_EQ(bones[3], 8);
    EXPECT_EQ(v[18], 1.0f);

    WriteTexturedVertices(full, count, stride, out.data(), out.size());
    const float* t = reinterpret_cast<const float*>(out.data());
    EXPECT_EQ(std::vector<float>(t, t + 10), (std::vector<float>{1, 2, 3, 1, 0, 1, 0, 0, 0.25f, 0.75f}));

    MeshData noBones = full;
    // Two vertices need eight weights; with three, the writer treats the mesh as having no usable
    // skin data.
    noBones.BoneWeights.resize(3);
    WriteSkinnedVertices(noBones, count, stride, out.data(), out.size());
    EXPECT_EQ(count, 0u);
}

// An instance writer puts its record at index MeshInstanceCount, advances that global counter and
// returns true when the batch must be drawn. Resetting the counter is the caller's job, so the
// test sets it before each part.
TEST(InstanceWriters, RecordsAndBatchEnds)
{
    std::unique_ptr<uint8_t[]> scratch(new uint8_t[ScratchBufferSize]);
    Matrix4 world;
    world.m[3] = 7.0f;
    DrawItem item;
    item.World = &world;
    item.Colour[0] = 0.5f;
    item.UV1[0] = 0.25f;
    item.UV1[1] = 0.125f;

    MeshInstanceCount = 0;
    int batchEnds = 0;
    // The 512th call returns true with its own record already stored. The reset stands in for the
    // draw, and call 513 then leaves the counter at 1.
    for (int i = 1; i <= 513; ++i)
    {
        if (WriteColorInstance(item, scratch.get()))
        {
            ++batchEnds;
            EXPECT_EQ(i, 512);
            MeshInstanceCount = 0; // the flush
        }
    }
    EXPECT_EQ(batchEnds, 1);
    EXPECT_EQ(MeshInstanceCount, 1) << "the 513th item starts the second batch";

    MeshInstanceCount = 2;
    EXPECT_FALSE(WriteTexturedInstance(item, scratch.get()));
    // With the counter at 2, the third 96-byte record is written. In floats, the world matrix is 0
    // to 15, the colour 16 to 19, and UV1 starts at 20.
    const float* record = reinterpret_cast<const float*>(scratch.get() + 2 * 96);
    EXPECT_EQ(record[3], 7.0f);
    EXPECT_EQ(record[16], 0.5f);
    EXPECT_EQ(record[20], 0.25f);
    EXPECT_EQ(record[21], 0.125f);
    EXPECT_EQ(MeshInstanceCount, 3);

    MeshInstanceCount = 0;
    // This writer ends the batch after a single item.
    EXPECT_TRUE(WriteMatrixInstance(item, scratch.get()));
    EXPECT_EQ(MeshInstanceCount, 1);

    // The skinned record: palettes transposed, no more than 256 bones, slots beyond left alone.
    std::vector<Matrix4> bones(300), normals(300);
    bones[1].m[3] = 9.0f; // row 0, column 3
    normals[255].m[1] = 4.0f;
    item.BoneCount = 300;
    item.BoneMatrices = bones.data();
    item.BoneNormalMatrices = normals.data();
    // The fill value shows afterwards which bytes the writer left alone.
    std::memset(scratch.get(), 0xAB, 32864);
    MeshInstanceCount = 0;
    EXPECT_TRUE(WriteSkinnedInstance(item, scratch.get()));
    const float* skinned = reinterpret_cast<const float*>(scratch.get());
    // The bone palette starts at byte 16384 and bone 1 lies 64 bytes further on. Element 3 of the
    // source lands in element 12, so the float index is 4112 + 12.
    EXPECT_EQ(skinned[(16384 + 64) / 4 + 12], 9.0f); // element [3][0] after the transpose
    // The normal palette comes first, and 255 is its last slot. Without the limit of 256, the next
    // normal matrix would overwrite bone 0 and the next bone matrix the world matrix.
    EXPECT_EQ(skinned[255 * 16 + 4], 4.0f);
    EXPECT_EQ(skinned[32768 / 4 + 3], 7.0f); // the world matrix as stored
    EXPECT_EQ(skinned[32832 / 4], 0.5f);
    EXPECT_EQ(skinned[32848 / 4 + 1], 0.125f);
    // The two UV floats end at byte 32855; the last 8 bytes of the record are not written.
    EXPECT_EQ(scratch[32856], 0xAB);

    item.BoneCount = 2;
    std::memset(scratch.get(), 0xAB, 32864);
    MeshInstanceCount = 0;
    WriteSkinnedInstance(item, scratch.get());
    EXPECT_EQ(scratch[2 * 64], 0xAB) << "bone slots past the count stay as they were";

    // A counter past the scratch buffer writes nothing and ends the batch.
    MeshInstanceCount = int32_t(ScratchBufferSize / 80);
    // ScratchBufferSize / 80 is the first index whose 80-byte colour record no longer fits whole.
    // Returning true makes the caller flush, and the unchanged counter shows that no record was
    // counted.
    EXPECT_TRUE(WriteColorInstance(item, scratch.get()));
    EXPECT_EQ(MeshInstanceCount, int32_t(ScratchBufferSize / 80));
    MeshInstanceCount = 0;
}

TEST(InstanceWriters, ImportedPalettesReachTheRecordInTheWorldMatrixLayout)
{
    // The importer keeps a bone's translation in elements 12 to 14; the skinned program reads
    // bone matrices as it reads the world matrix, whose translation is in the last column.
    const Matrix4 move = Matrix4Translation({1.0f, 2.0f, 3.0f});
    const Matrix4 stored = FbxToKitOrder(move);
    // Checks that the two matrices really differ in layout. The final comparison then passes only
    // because the writer transposes the bone matrix and copies the world matrix as it is.
    ASSERT_EQ(stored.m[12], 1.0f);
    auto scratch = std::make_unique<uint8_t[]>(32864);
    DrawItem item{};
    item.World = &move;
    item.BoneCount = 1;
    item.BoneMatrices = &stored;
    item.BoneNormalMatrices = &stored;
    MeshInstanceCount = 0;
    WriteSkinnedInstance(item, scratch.get());
    MeshInstanceCount = 0;
    // Compares bone slot 0, at 16384, with the world matrix, at 32768. Both came from the same
    // translation, one by way of the importer's order.
    EXPECT_EQ(std::memcmp(scratch.get() + 16384, scratch.get() + 32768, 64), 0);
}
