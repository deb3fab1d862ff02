// libFuzzer entry point for the binary model reader. A file it accepts must hold consistent
// meshes and survive being written and read again unchanged.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/graphics/models/ModelCache.h"
#include "engine/graphics/models/ZelModel.h"

namespace
{

bool SameModel(const ModelData& a, const ModelData& b)
{
    // The writer keeps the depth table only when it has one depth per mesh.
    bool depthsKept = !a.NodeDepths.empty() && a.NodeDepths.size() == a.Meshes.size();
    if (a.Meshes.size() != b.Meshes.size() || (depthsKept && a.NodeDepths != b.NodeDepths))
        return false;
    for (size_t i = 0; i < a.Meshes.size(); ++i)
    {
        const MeshData& x = a.Meshes[i];
        const MeshData& y = b.Meshes[i];
        if (x.Name != y.Name || x.Material != y.Material || x.Positions != y.Positions || x.UVs != y.UVs ||
            x.Normals != y.Normals || x.Tangents != y.Tangents || x.Indices != y.Indices)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ModelData model;
    if (!ReadBinaryModel(std::span<const uint8_t>(data, size), model))
    {
        if (!model.Meshes.empty() || !model.NodeDepths.empty())
            std::abort();
        return 0;
    }
    for (const MeshData& mesh : model.Meshes)
        if (!MeshIndicesValid(mesh))
            std::abort();

    std::vector<uint8_t> written;
    ModelData again;
    if (!WriteBinaryModel(model, written) || !ReadBinaryModel(written, again) || !SameModel(model, again))
        std::abort();
    ComputeTangents(model);
    return 0;
}
