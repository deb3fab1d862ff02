/*
 * Stands in for real shader compiling: the source text passes through unchanged, whatever the
 * stage or entry point.
 */
#include "engine/platform/system/FileSystem.h"
#include "engine/platform/gpu/ShaderCompiler.h"

namespace platform
{

namespace
{

class NullShaderCompiler : public ShaderCompiler
{
public:
    bool CompileFile(const std::string& path, const std::string&, ShaderStage, CompiledShader& out,
                     std::string& log) override
    {
        log.clear();
        // Empties results left from an earlier compile, even when the read then fails.
        out = {};
        return ReadTextFile(path, out.Glsl);
    }
};

} // namespace

std::unique_ptr<ShaderCompiler> CreateNullShaderCompiler()
{
    return std::make_unique<NullShaderCompiler>();
}

} // namespace platform
