/*
 * Turns one HLSL entry point into GLSL text plus the reflection data a renderer needs to bind its
 * inputs, constant buffers and textures. The source goes through glslang to SPIR-V, and
 * SPIRV-Cross then reads that module twice: first to reflect and rename its resources, then to
 * print the GLSL. The two halves share the binding offsets, which are added when the SPIR-V is
 * made and subtracted again during reflection. The renaming has to come before the GLSL is
 * printed, since the reported names must match those in the text.
 */
#include "engine/platform/system/FileSystem.h"
#include "engine/platform/gpu/ShaderCompiler.h"

#include <algorithm>
#include <cctype>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_cross_c.h>
#include <string>
#include <vector>

namespace platform
{

namespace
{

// SPIR-V keeps one binding space; the HLSL register kinds are moved apart in it so that t0, s0
// and b0 stay distinguishable.
constexpr unsigned kSamplerBase = 32;
// With these offsets s3 is stored as binding 35 and b2 as binding 66, while textures keep their
// own number. A texture at t32 would land on the binding of s0, so texture registers have to stay
// below 32.
constexpr unsigned kConstantBase = 64;
// Bounds the nesting, so a file that includes itself ends in a failed include and not in endless
// recursion.
constexpr size_t kMaxIncludeDepth = 16;

std::string DirectoryOf(const std::string& path)
{
    // The slash stays on the result so a file name can be appended directly:
    // "shaders/ui/main.hlsl" gives "shaders/ui/". A bare file name gives an empty string, which
    // keeps the lookup relative to the working directory.
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Looks an include up beside the file that includes it.
class FileIncluder : public glslang::TShader::Includer
{
public:
    explicit FileIncluder(std::string rootPath) : RootPath(std::move(rootPath)) {}

    // A null result tells glslang that the include was not found. On success the result carries
    // the full path as its header name, and glslang passes that back as includerName for nested
    // includes, so each level resolves against its own folder.
    IncludeResult* includeLocal(const char* headerName, const char* includerName, size_t depth) override
    {
        if (depth > kMaxIncludeDepth)
            return nullptr;
        // An empty includer name stands for the top-level source, whose path is known only from
        // the constructor.
        const std::string base = includerName && *includerName ? includerName : RootPath;
        std::string path = DirectoryOf(base) + headerName;
        // The text lives on the heap because glslang reads it through a bare pointer after this
        // method has returned. It travels as the result's userData, and releaseInclude frees it.
        auto* text = new std::string;
        if (!ReadTextFile(path, *text))
        {
            delete text;
            return nullptr;
        }
        return new IncludeResult(path, text->data(), text->size(), text);
    }

    void releaseInclude(IncludeResult* result) override
    {
        if (!result)
            return;
        // userData is a void pointer, so the cast must name the same type that includeLocal
        // allocated. The string goes first because the result holds the only pointer to it.
        delete static_cast<std::string*>(result->userData);
        delete result;
    }

private:
    std::string RootPath;
};

// Parses, links and maps the bindings of one stage. On a glslang error the log receives its
// message; an empty module also returns false but leaves the log as it was, and CompileFile then
// fills in a text.
bool CompileToSpirv(const std::string& path, const std::string& source, const std::string& entryPoint,
                    ShaderStage stage, std::vector<unsigned>& spirv, std::string& log)
{
    const EShLanguage language = stage == ShaderStage::Vertex ? EShLangVertex : EShLangFragment;
    glslang::TShader shader(language);
    const char* text = source.c_str();
    const int length = int(source.size());
    const char* name = path.c_str();
    // glslang keeps these pointers and does not copy the text, so source, text, length and name
    // must all stay alive until parse has run.
    shader.setStringsWithLengthsAndNames(&text, &length, &name, 1);
    shader.setEntryPoint(entryPoint.c_str());
    shader.setSourceEntryPoint(entryPoint.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1(); // keeps the semantics as names on the inputs
    shader.setAutoMapBindings(true);
    shader.setAutoMapLocations(true);
    shader.setHlslIoMapping(true);
    // The shifts have to be set before parse and mapIO for the registers to be moved.
    // ReflectConstantBuffers and CombineSamplers subtract the same constants to get the HLSL slot
    // back.
    shader.setShiftBinding(glslang::EResSampler, kSamplerBase);
    shader.setShiftBinding(glslang::EResUbo, kConstantBase);
    const EShMessages messages = EShMessages(EShMsgReadHlsl | EShMsgSpvRules);
    FileIncluder includer(path);
    if (!shader.parse(GetDefaultResources(), 100, false, messages, includer))
    {
        log = shader.getInfoLog();
        return false;
    }
    // Declared after the shader so that it is destroyed first; glslang requires a linked program
    // to go before the shaders in it.
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(messages) || !program.mapIO())
    {
        log = program.getInfoLog();
        return false;
    }
    glslang::SpvOptions options;
    options.disableOptimizer = true;
    glslang::GlslangToSpv(*program.getIntermediate(language), spirv, &options);
    return !spirv.empty();
}

// "TEXCOORD3" -> "TEXCOORD", 3.
void SplitSemantic(const std::string& semantic, std::string& name, uint32_t& index)
{
    // Walks back over the trailing digits only. A semantic without digits gets index 0, so
    // "TEXCOORD" and "TEXCOORD0" come out the same.
    size_t end = semantic.size();
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    while (end > 0 && std::isdigit(static_cast<unsigned char>(semantic[end - 1])))
        --end;
    name = semantic.substr(0, end);
    index = end < semantic.size() ? uint32_t(std::stoul(semantic.substr(end))) : 0;
}

ShaderComponentType ComponentType(spvc_basetype type)
{
    switch (type)
    {
    case SPVC_BASETYPE_FP32:
        return ShaderComponentType::Float;
    case SPVC_BASETYPE_INT32:
        return ShaderComponentType::Int;
    case SPVC_BASETYPE_UINT32:
        return ShaderComponentType::UInt;
    default:
        return ShaderComponentType::Other;
    }
}

// Returns a list owned by the SPIRV-Cross context, so callers must not free it or use it after the
// context is destroyed. A failed query reports a count of 0, which makes the callers' loops do
// nothing.
const spvc_reflected_resource* Resources(spvc_resources resources, spvc_resource_type type, size_t& count)
{
    const spvc_reflected_resource* list = nullptr;
    count = 0;
    if (spvc_resources_get_resource_list_for_type(resources, type, &list, &count) != SPVC_SUCCESS)
        count = 0;
    return list;
}

void ReflectInputs(spvc_compiler compiler, spvc_resources resources, std::vector<ShaderInput>& inputs)
{
    size_t count = 0;
    const spvc_reflected_resource* list = Resources(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT, count);
    for (size_t i = 0; i < count; ++i)
    {
        ShaderInput input;
        // The semantic is present because CompileToSpirv turned on the HLSL functionality
        // extension. Without the decoration the variable's own name is split instead.
        const char* semantic = spvc_compiler_get_decoration_string(compiler, list[i].id, SpvDecorationUserSemantic);
        SplitSemantic(semantic ? semantic : list[i].name, input.SemanticName, input.SemanticIndex);
        std::string upper = input.SemanticName;
        // HLSL semantics ignore case, so they are stored in upper case to let callers compare them
        // exactly. The prefix test below relies on it too: "sv_Position" is recognised as a system
        // value only once it reads "SV_POSITION".
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        input.SemanticName = upper;
        input.SystemValue = upper.rfind("SV_", 0) == 0;
        input.Location = spvc_compiler_get_decoration(compiler, list[i].id, SpvDecorationLocation);
        spvc_type type = spvc_compiler_get_type_handle(compiler, list[i].type_id);
        const unsigned components = std::min(spvc_type_get_vector_size(type), 4u);
        // One bit per component from the lowest up: a float3 gives (1 << 3) - 1 = 7, a float4
        // gives 15.
        input.Mask = (1u << components) - 1u;
        // A matrix or an array spans more than one vector, so a single component type and mask
        // cannot describe it.
        input.Type = spvc_type_get_columns(type) > 1 || spvc_type_get_num_array_dimensions(type) > 0
                         ? ShaderComponentType::Other
                         : ComponentType(spvc_type_get_basetype(type));
        inputs.push_back(input);
    }
    // glslang gives the locations in declaration order.
    std::sort(inputs.begin(), inputs.end(),
              [](const ShaderInput& a, const ShaderInput& b) { return a.Location < b.Location; });
}

void ReflectConstantBuffers(spvc_compiler compiler, spvc_resources resources, CompiledShader& out)
{
    size_t count = 0;
    const spvc_reflected_resource* list = Resources(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, count);
    for (size_t i = 0; i < count; ++i)
    {
        ShaderConstantBuffer buffer;
        const char* typeName = spvc_compiler_get_name(compiler, list[i].base_type_id);
        // The HLSL name is read here, before the block is renamed below; reading it later would
        // return the generated name.
        buffer.Name = typeName && *typeName ? typeName : list[i].name;
        // Undoes the shift from CompileToSpirv: b2 was stored as binding 66, and 66 - 64 gives
        // slot 2.
        buffer.Slot =
            int(spvc_compiler_get_decoration(compiler, list[i].id, SpvDecorationBinding)) - int(kConstantBase);
        spvc_type type = spvc_compiler_get_type_handle(compiler, list[i].base_type_id);
        size_t size = 0;
        spvc_compiler_get_declared_struct_size(compiler, type, &size);
        buffer.Size = uint32_t(size);
        for (unsigned m = 0; m < spvc_type_get_num_member_types(type); ++m)
        {
            unsigned offset = 0;
            spvc_compiler_type_struct_member_offset(compiler, type, m, &offset);
            const char* member = spvc_compiler_get_member_name(compiler, list[i].base_type_id, m);
            buffer.Members.push_back({member ? member : "", offset});
        }
        // The GLSL block takes a name of its own, so a program's blocks never clash with its other names.
        const std::string blockName = "ConstantBuffer" + std::to_string(buffer.Slot);
        spvc_compiler_set_name(compiler, list[i].base_type_id, blockName.c_str());
        // Pairs the name in the GLSL with the Direct3D slot, so a block can be found by name and
        // attached to the right slot. The HLSL name is kept only in ConstantBuffers.
        out.Bindings.Blocks.push_back({blockName, buffer.Slot});
        out.ConstantBuffers.push_back(std::move(buffer));
    }
}

// Direct3D binds textures and samplers apart; GLSL wants them combined. Every (texture,
// sampler) pair the program uses becomes one named sampler, and a texture read without a
// sampler (an instance buffer) is paired with a dummy one that binds nothing.
std::string TextureName(int texture, int sampler)
{
    return "Texture" + std::to_string(texture) + "_Sampler" +
           (sampler < 0 ? std::string("None") : std::to_string(sampler));
}

// Fills Bindings.Textures and gives each entry's variable the same name in the GLSL. A texture
// used with two samplers yields two entries with one texture slot, so a texture slot is not a
// unique key.
bool CombineSamplers(spvc_compiler compiler, spvc_resources resources, CompiledShader& out)
{
    // Buffers of float4 elements (texel buffers) are read without a sampler as they are.
    size_t count = 0;
    const spvc_reflected_resource* images = Resources(resources, SPVC_RESOURCE_TYPE_SEPARATE_IMAGE, count);
    for (size_t i = 0; i < count; ++i)
    {
        spvc_type type = spvc_compiler_get_type_handle(compiler, images[i].type_id);
        // Other images are left for the combining step below, which pairs them with a sampler.
        if (spvc_type_get_image_dimension(type) != SpvDimBuffer)
            continue;
        const int texture = int(spvc_compiler_get_decoration(compiler, images[i].id, SpvDecorationBinding));
        const std::string name = TextureName(texture, -1);
        spvc_compiler_set_name(compiler, images[i].id, name.c_str());
        out.Bindings.Textures.push_back({name, texture, -1});
    }
    spvc_variable_id dummy = 0;
    // The dummy must exist before the pairs are built, because images fetched without a sampler
    // are paired with it. Its id stays 0 when no image needs one, and no real sampler has that id.
    if (spvc_compiler_build_dummy_sampler_for_combined_images(compiler, &dummy) != SPVC_SUCCESS ||
        spvc_compiler_build_combined_image_samplers(compiler) != SPVC_SUCCESS)
        return false;
    const spvc_combined_image_sampler* samplers = nullptr;
    if (spvc_compiler_get_combined_image_samplers(compiler, &samplers, &count) != SPVC_SUCCESS)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        const int texture = int(spvc_compiler_get_decoration(compiler, samplers[i].image_id, SpvDecorationBinding));
        // -1 marks a texture without a sampler. Otherwise the shift is undone: t3 read through the
        // sampler stored at binding 33 becomes "Texture3_Sampler1", with texture 3 and sampler 1.
        int sampler = -1;
        if (samplers[i].sampler_id != dummy)
            sampler = int(spvc_compiler_get_decoration(compiler, samplers[i].sampler_id, SpvDecorationBinding)) -
                      int(kSamplerBase);
        const std::string name = TextureName(texture, sampler);
        spvc_compiler_set_name(compiler, samplers[i].combined_id, name.c_str());
        out.Bindings.Textures.push_back({name, texture, sampler});
    }
    return true;
}

// Each step runs only if the ones before it succeeded, and all paths after the context is created
// meet at the single destroy call. On failure, out may be partly filled; CompileFile resets it.
bool SpirvToGlsl(const std::vector<unsigned>& spirv, ShaderStage stage, CompiledShader& out, std::string& log)
{
    spvc_context context = nullptr;
    if (spvc_context_create(&context) != SPVC_SUCCESS)
        return false;
    // The C callback cannot capture, so the log is handed over as the user pointer. Several errors
    // are appended, one per line.
    spvc_context_set_error_callback(
        context, [](void* user, const char* error) { *static_cast<std::string*>(user) += std::string(error) + "\n"; },
        &log);
    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    spvc_compiler_options options = nullptr;
    spvc_resources resources = nullptr;
    const char* glsl = nullptr;
    bool ok = spvc_context_parse_spirv(context, spirv.data(), spirv.size(), &ir) == SPVC_SUCCESS &&
              spvc_context_create_compiler(context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                           &compiler) == SPVC_SUCCESS &&
              spvc_compiler_create_compiler_options(compiler, &options) == SPVC_SUCCESS;
    if (ok)
    {
        // 4.10 gives every stage input and output an explicit location, so separate vertex and
        // pixel programs meet by location.
        spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 410);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SEPARATE_SHADER_OBJECTS, SPVC_TRUE);
        // At version 4.10 without this extension the GLSL carries no binding numbers, so
        // out.Bindings is what links each name to its slot.
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
        // Draws always start at instance 0.
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SUPPORT_NONZERO_BASE_INSTANCE, SPVC_FALSE);
        ok = spvc_compiler_install_compiler_options(compiler, options) == SPVC_SUCCESS &&
             spvc_compiler_create_shader_resources(compiler, &resources) == SPVC_SUCCESS;
    }
    if (ok)
    {
        // Only the vertex stage reads from vertex buffers, so only its inputs are needed to build
        // an input layout.
        if (stage == ShaderStage::Vertex)
            ReflectInputs(compiler, resources, out.Inputs);
        ReflectConstantBuffers(compiler, resources, out);
        ok =
            CombineSamplers(compiler, resources, out) && spvc_compiler_compile(compiler, &glsl) == SPVC_SUCCESS && glsl;
    }
    // The text belongs to the context, so it is copied before the context is destroyed.
    if (ok)
        out.Glsl = glsl;
    spvc_context_destroy(context);
    return ok;
}

class HlslShaderCompiler : public ShaderCompiler
{
public:
    // glslang needs its process-wide setup before any parse, so it is tied to the lifetime of the
    // compiler object.
    HlslShaderCompiler() { glslang::InitializeProcess(); }
    ~HlslShaderCompiler() override { glslang::FinalizeProcess(); }

    bool CompileFile(const std::string& path, const std::string& entryPoint, ShaderStage stage, CompiledShader& out,
                     std::string& log) override
    {
        log.clear();
        // Reflection appends to the lists in out, so results left from an earlier call would
        // otherwise mix with the new ones.
        out = {};
        std::string source;
        if (!ReadTextFile(path, source))
            return false;
        std::vector<unsigned> spirv;
        if (!CompileToSpirv(path, source, entryPoint, stage, spirv, log) || !SpirvToGlsl(spirv, stage, out, log))
        {
            if (log.empty())
                log = path + ": the compiler gave no reason";
            // Drops whatever reflection was gathered before the failure, so a caller never sees
            // half a shader.
            out = {};
            return false;
        }
        return true;
    }
};

} // namespace

std::unique_ptr<ShaderCompiler> CreateHlslShaderCompiler()
{
    return std::make_unique<HlslShaderCompiler>();
}

} // namespace platform
