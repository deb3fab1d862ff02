/*
 * Keeps one shared ModelData per file name, counting its users and remembering which animation
 * clips the import created. Load either returns the cached model or picks a reader by extension
 * through LoadModelFile, which also computes tangents; Release destroys the model with its last
 * user. On a cache hit, clips that have gone from the animation system are restored before the hit
 * handler runs, since the handler selects among them.
 */
#include "engine/graphics/models/ModelCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "engine/graphics/animation/Animation3DSystem.h"
#include "engine/graphics/models/FbxImport.h"
#include "engine/graphics/models/ObjReader.h"
#include "engine/graphics/models/ZelModel.h"

namespace
{

// A model asked for again makes its clip the animation library's current clip.
void SelectCachedModelClip(const std::string& fileName)
{
    ModelCache::SelectClipOf(fileName);
}

// Owns the model through a pointer, so the address Load returns stays the same when the map
// rehashes.
struct CacheEntry
{
    std::unique_ptr<ModelData> Model;
    int32_t Users = 0;
    std::vector<std::string> ClipNames;  // the animation clips its import made
};

struct CacheState
{
    std::unordered_map<std::string, CacheEntry> Entries;
    ModelCache::CacheHitHandler OnHit = &SelectCachedModelClip;
    ModelCache::FbxReader ReadFbx = &LoadFbxModel;
};

// Built on the first call, so the cache works whichever part of the program asks first.
CacheState& State()
{
    static CacheState state;
    return state;
}

bool LoadObjWithMaterials(const std::string& path, ModelData& model)
{
    std::string mtlPath;
    if (!LoadObj(path, model, mtlPath))
        return false;
    if (!mtlPath.empty())
        LoadMtl(mtlPath, model);  // a missing MTL keeps the material names
    return true;
}

// Adds each triangle's tangent to its three corners and counts the additions in users, which
// ComputeTangents then divides by.
void AddFaceTangents(MeshData& mesh, std::vector<uint32_t>& users)
{
    // A corner needs both a position and a UV, so the shorter array sets the limit and triangles
    // reaching past it are skipped.
    const size_t vertexCount = std::min(mesh.Positions.size(), mesh.UVs.size());
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3)
    {
        uint32_t i0 = mesh.Indices[t], i1 = mesh.Indices[t + 1], i2 = mesh.Indices[t + 2];
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        Vec3 e1 = mesh.Positions[i1] - mesh.Positions[i0];
        Vec3 e2 = mesh.Positions[i2] - mesh.Positions[i0];
        Vec2 d1 = mesh.UVs[i1] - mesh.UVs[i0];
        Vec2 d2 = mesh.UVs[i2] - mesh.UVs[i0];
        float determinant = d1.x * d2.y - d2.x * d1.y;
        // Zero means the triangle has no area in UV space, so no tangent direction exists and the
        // division below would fail.
        if (determinant == 0.0f)
            continue;
        // Solves the two edges for the direction in which u grows. Edges (2,0,0) and (0,2,0) with
        // UV steps (1,0) and (0,1) give a determinant of 1 and the tangent (2,0,0); the length is
        // not normalised.
        Vec3 tangent = (e1 * d2.y - e2 * d1.y) * (1.0f / determinant);
        if (!std::isfinite(tangent.x) || !std::isfinite(tangent.y) || !std::isfinite(tangent.z))
            continue;
        for (uint32_t i : {i0, i1, i2})
        {
            mesh.Tangents[i] += tangent;
            ++users[i];
        }
    }
}

// Clips belong to the scene, the model to the cache: a model still cached when its clips were
// cleared with a scene is imported again for its clips alone (its meshes stay as they are).
void RestoreClips(const std::string& fileName, const CacheEntry& entry)
{
    Animation3DSystem* animations = Animation3DSystem::Instance();
    if (entry.ClipNames.empty() || !animations)
        return;
    // One surviving clip is enough to skip the import.
    for (const std::string& name : entry.ClipNames)
        if (animations->FindClip(name))
            return;
    // The import is run for the clips it registers; the meshes read into scratch are dropped on
    // return.
    ModelData scratch;
    LoadModelFile(fileName, scratch);
}

}  // namespace

// Destroys every cached model whatever its user count, so pointers returned by earlier Load calls
// are no longer valid.
void ModelCache::Create()
{
    State().Entries.clear();
}

ModelData* ModelCache::Load(const std::string& fileName)
{
    CacheState& state = State();
    auto found = state.Entries.find(fileName);
    if (found != state.Entries.end())
    {
        ++found->second.Users;
        // Comes before the hit handler, which can only select clips that exist.
        RestoreClips(fileName, found->second);
        if (state.OnHit)
            state.OnHit(fileName);
        return found->second.Model.get();
    }
    auto model = std::make_unique<ModelData>();
    Animation3DSystem* animations = Animation3DSystem::Instance();
    // Noted before the import, so that ClipNamesSince can later tell this file's clips from older
    // ones.
    const uint64_t firstClip = animations ? animations->NextClipSerial() : 0;
    // A failed load leaves no entry behind, so the next request reads the file again.
    if (!LoadModelFile(fileName, *model))
    {
        std::printf("Cannot Load 3D File %s into memory. \n", fileName.c_str());
        return nullptr;
    }
    model->FileName = fileName;
    // Taken before the move below, which empties model.
    ModelData* result = model.get();
    state.Entries.emplace(fileName, CacheEntry{std::move(model), 1,
                                               animations ? animations->ClipNamesSince(firstClip)
                                                          : std::vector<std::string>{}});
    std::printf("Loaded %s into memory.\n", fileName.c_str());
    return result;
}

// Tries the clip named like the file first. If that leaves no current clip, the first clip
// recorded at import that still exists is selected.
void ModelCache::SelectClipOf(const std::string& fileName)
{
    Animation3DSystem* animations = Animation3DSystem::Instance();
    if (!animations)
        return;
    animations->SelectClip(fileName);
    if (animations->CurrentClip != -1)
        return;
    const auto found = State().Entries.find(fileName);
    if (found == State().Entries.end())
        return;
    for (const std::string& name : found->second.ClipNames)
        if (animations->FindClip(name))
            return animations->SelectClip(name);
}

// The last release destroys the ModelData, so its pointer must not be used afterwards. Names not
// in the cache are ignored.
void ModelCache::Release(const std::string& fileName)
{
    CacheState& state = State();
    auto found = state.Entries.find(fileName);
    if (found == state.Entries.end())
        return;
    if (--found->second.Users > 0)
        return;
    state.Entries.erase(found);
    std::printf("Released %s in memory.\n", fileName.c_str());
}

int32_t ModelCache::UserCount(const std::string& fileName)
{
    auto found = State().Entries.find(fileName);
    return found == State().Entries.end() ? 0 : found->second.Users;
}

// A null handler turns off the selection on cache hits.
void ModelCache::SetCacheHitHandler(CacheHitHandler handler) { State().OnHit = handler; }
// With a null reader, every fbx file fails to load.
void ModelCache::SetFbxReader(FbxReader reader) { State().ReadFbx = reader; }

bool LoadModelFile(const std::string& fileName, ModelData& model)
{
    // The last dot counts, so "a.b.obj" is read as obj. The comparison is case-sensitive: "a.OBJ"
    // matches no reader and returns false.
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string path = "Assets\\Models\\" + fileName;
    const std::string extension = fileName.substr(dot + 1);
    bool loaded = false;
    if (extension == "obj")
        loaded = LoadObjWithMaterials(path, model);
    else if (extension == "zel")
        loaded = LoadBinaryModel(path, model);
    else if (extension == "fbx" && State().ReadFbx)
        loaded = State().ReadFbx(path, model);
    if (loaded)
        ComputeTangents(model);
    return loaded;
}

// Gives each vertex the mean of the tangents of its triangles: (2,0,0) and (0,2,0) become (1,1,0).
// Meshes without UVs are left untouched.
void ComputeTangents(ModelData& model)
{
    for (MeshData& mesh : model.Meshes)
    {
        if (mesh.UVs.empty())
            continue;
        mesh.Tangents.resize(mesh.Positions.size());
        std::vector<uint32_t> users(mesh.Positions.size(), 0);
        AddFaceTangents(mesh, users);
        // Vertices that no usable triangle reached are passed over, which avoids dividing by zero.
        for (size_t v = 0; v < users.size(); ++v)
            if (users[v] > 0)
                mesh.Tangents[v] /= static_cast<float>(users[v]);
    }
}
