// libFuzzer entry point for the OBJ and MTL readers and the tangent step that follows them.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/graphics/models/ModelCache.h"
#include "engine/graphics/models/ObjReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ModelData model;
    std::string mtlPath;
    ReadObjText(text, "Assets\\Models\\fuzz.obj", model, mtlPath);
    ReadMtlText(text, model);
    ComputeTangents(model);
    for (const MeshData& mesh : model.Meshes)
    {
        // Every mesh the reader hands out must be safe for the vertex writers.
        if (!MeshIndicesValid(mesh) || mesh.UVs.size() != mesh.Positions.size() ||
            (!mesh.Normals.empty() && mesh.Normals.size() != mesh.Positions.size()))
            std::abort();
    }
    return 0;
}
