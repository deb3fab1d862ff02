/*
 * Lookups by name compare hashes only, and an index list counts as valid when it forms whole
 * triangles within the vertex array.
 */
#include "engine/graphics/models/ModelData.h"

#include <cstdio>

#include "engine/base/HashName.h"

void MeshData::SetName(std::string name)
{
    Name = std::move(name);
    // Hashes the member, because the parameter has already been moved from.
    NameHash = HashName(Name);
}

MeshData* ModelData::FindMesh(const std::string& meshName)
{
    uint32_t hash = HashName(meshName);
    for (MeshData& mesh : Meshes)
        if (mesh.NameHash == hash)
            return &mesh;
    std::printf("Cannot Load Mesh %s\n", meshName.c_str());
    return nullptr;
}

bool MeshIndicesValid(const MeshData& mesh)
{
    if (mesh.Indices.size() % 3 != 0)
        return false;
    size_t count = mesh.Positions.size();
    for (uint32_t index : mesh.Indices)
        if (index >= count)
            return false;
    return true;
}
