#pragma once
// CPU-side mesh data of one model file, as the model readers produce it and the vertex writers
// and the mesh table read it. Plain records: the model cache owns every ModelData it hands out.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"

struct MeshData
{
    // Per-vertex arrays share one length, except that Normals, Tangents, BoneIndices and
    // BoneWeights may be empty.
    std::vector<Vec3> Positions;
    std::vector<Vec3> Normals;
    std::vector<Vec3> Tangents;
    std::vector<uint32_t> Indices;  // triangle list into the vertex arrays
    std::vector<Vec2> UVs;
    std::vector<int32_t> BoneIndices;  // four per vertex, unused places 0
    std::vector<float> BoneWeights;    // four per vertex, unused places 0
    Vec3 Position{0.0f, 0.0f, 0.0f};
    Quaternion Rotation{};
    Vec3 Scale{1.0f, 1.0f, 1.0f};
    std::string Name;
    std::string Material;  // material name, or the texture file name the MTL gives it
    uint32_t NameHash = 0xFFFFFFFFu;

    // Sets Name and NameHash together, as every reader must.
    void SetName(std::string name);
};

struct ModelData
{
    std::vector<MeshData> Meshes;
    std::vector<uint32_t> NodeDepths;  // one per mesh when the file carries them; 1 = top level
    std::string FileName;

    // The first mesh whose NameHash equals the hash of meshName. Prints "Cannot Load Mesh "
    // and the name and returns null when none does.
    MeshData* FindMesh(const std::string& meshName);
};

// True when every index of the mesh names a vertex and the list holds whole triangles.
bool MeshIndicesValid(const MeshData& mesh);
