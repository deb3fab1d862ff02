#pragma once
// The mesh table: model rows, one per model file in use, holding the model's CPU data from the
// model cache; inside each row the mesh entries, one per (mesh name, vertex layout) asked for,
// each holding a mesh buffer of the device and the mesh's bounds. Both levels count their users;
// a count of 0 marks a free slot that the next new row or entry of its level reuses. Indices are
// valid for one scene: the table is emptied at every scene unload. The operations are
// Graphics::LoadModelRow, GetMesh, ChangeMeshLayout, ReleaseMeshEntry and ReleaseModelRow.

#include "engine/base/math/Vec3.h"
#include "engine/graphics/device/ShaderPrograms.h"

#include <cstdint>
#include <string>
#include <vector>

struct ModelData;

struct MeshHandle
{
    int32_t Row = -1;
    int32_t Mesh = -1;

    // A row and a mesh are named; only such handles are drawn.
    bool IsValid() const { return Row != -1 && Mesh != -1; }
    bool operator==(const MeshHandle&) const = default;
};

struct MeshEntry
{
    std::string Name;
    uint32_t NameHash = 0;
    int32_t MeshBuffer = -1; // index in the device's mesh-buffer table
    int32_t ReferenceCount = 0;
    ShaderType Layout = ShaderType::ColorUnlit; // whose vertex writer built the buffers
    Vec3 HalfExtents;
    Vec3 Centre;
};

struct ModelRow
{
    std::string Name; // the model file name as passed
    std::vector<MeshEntry> Meshes;
    int32_t ReferenceCount = 0;
    uint32_t NameHash = 0;
    ModelData* Model = nullptr; // the model cache's
};

// What the mesh table asks of the animation library, which sets itself here at start-up.
// Without one no model has clips.
class MeshClipLibrary
{
public:
    virtual ~MeshClipLibrary() = default;
    // Makes the clip named like the model file the selected one, if there is one.
    virtual void SelectClip(const std::string& fileName) = 0;
    // The kind of the clip a new mesh of this model is built for: the newest clip when one was
    // just created, else the clip named like the file, which this selects; -1 when there is
    // none. Kinds 0 and 1 are skinned.
    virtual int32_t ClipKindForNewMesh(const std::string& fileName) = 0;
    virtual void DeleteClip(const std::string& fileName) = 0;
    // A model row is being loaded: a clip made for an earlier row that no mesh took is no
    // longer the newest clip of the next model.
    virtual void ForgetCreatedClip() = 0;
};

void SetMeshClipLibrary(MeshClipLibrary* library);

// Per axis: centre = (max + min) / 2 and half extent = max - centre; on an axis where every
// position has the same value the half extent is that value instead (its sign kept). No
// positions give a zero centre and zero extents.
void ComputeMeshBounds(const Vec3* positions, size_t count, Vec3& centre, Vec3& halfExtents);
