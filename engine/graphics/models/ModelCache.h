#pragma once
// The process-wide cache of model files: file name (exact bytes, so case matters) -> the model's
// CPU data and a count of its users. It is the only way model files are read. A model stays
// cached until its last user gives it back.

#include <cstdint>
#include <string>

#include "engine/graphics/models/ModelData.h"

class ModelCache
{
public:
    // Makes the cache empty (models still held are destroyed). Called once at start-up.
    static void Create();

    // The cached model, read from "Assets\Models\" + fileName on first use, or null when the file
    // cannot be read ("Cannot Load 3D File ..." is printed, nothing is cached and a later call
    // tries again). The pointer stays valid until the last Release of the name.
    static ModelData* Load(const std::string& fileName);

    // Gives back one user; the last one destroys the model. Unknown names are ignored.
    static void Release(const std::string& fileName);

    // Users of a cached name, 0 when it is not cached.
    static int32_t UserCount(const std::string& fileName);

    // Called with the file name on every load that finds the model cached, so the animation
    // library can make that model's clip current.
    using CacheHitHandler = void (*)(const std::string& fileName);
    static void SetCacheHitHandler(CacheHitHandler handler);

    // Makes the model's clip the animation library's current one: the clip named like the file
    // (node animation), else the first clip the file's import made that still exists (a skinned
    // clip is named after its mesh node); none when neither is found.
    static void SelectClipOf(const std::string& fileName);

    // The FBX import: reads the file at the data path into an empty model.
    using FbxReader = bool (*)(const std::string& path, ModelData& model);
    static void SetFbxReader(FbxReader reader);
};

// Reads "Assets\Models\" + fileName into an empty model with the reader its extension names
// ("obj" with its MTL, "fbx", "zel"; lower case only), then computes the tangents.
bool LoadModelFile(const std::string& fileName, ModelData& model);

// Per-vertex tangents of every mesh with texture coordinates: tangents already present (stored
// in the binary format) are summed with the face tangents of the triangles that use the vertex,
// then divided by their number. Not normalised. Triangles whose texture coordinates span no
// area, or whose corners lie outside the mesh, give no tangent and are not counted.
void ComputeTangents(ModelData& model);
