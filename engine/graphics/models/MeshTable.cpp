/*
 * Hands out meshes by row and entry index, sharing slots already in use and building device
 * buffers only on a miss. LoadModelRow takes a row and, for a new one, the model from ModelCache;
 * GetMesh then writes that model's vertices into the shared Scratch buffer and uploads them.
 * ReleaseMeshEntry and ReleaseModelRow give those uses back, and a released row keeps its place in
 * the table so the indices of other rows still hold. Loads, reuse and releases are also passed on
 * to the clip library when one is set.
 */
#include "engine/graphics/models/MeshTable.h"

#include "engine/base/HashName.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/models/ModelCache.h"

#include <algorithm>

namespace
{

// Null until a library is set, so each use checks it first; the table never deletes it.
MeshClipLibrary* gClips = nullptr;

// Null for an index outside the table. The pointer holds only until ModelRows grows, and a
// released row is still returned.
ModelRow* Row(int32_t row)
{
    auto& rows = Graphics::Resources.ModelRows;
    return row >= 0 && size_t(row) < rows.size() ? &rows[size_t(row)] : nullptr;
}

// Checks indices but not the use count, so a free slot comes back too and callers that need a live
// entry test ReferenceCount themselves.
MeshEntry* Entry(int32_t row, int32_t mesh)
{
    ModelRow* r = Row(row);
    return r && mesh >= 0 && size_t(mesh) < r->Meshes.size() ? &r->Meshes[size_t(mesh)] : nullptr;
}

float Axis(const Vec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

void SetAxis(Vec3& v, int axis, float value)
{
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

} // namespace

void SetMeshClipLibrary(MeshClipLibrary* library)
{
    gClips = library;
}

void ComputeMeshBounds(const Vec3* positions, size_t count, Vec3& centre, Vec3& halfExtents)
{
    centre = {0.0f, 0.0f, 0.0f};
    halfExtents = {0.0f, 0.0f, 0.0f};
    if (!positions || count == 0)
        return;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Starting from the first position rather than zero keeps the origin out of the range when
        // the mesh lies away from it.
        float low = Axis(positions[0], axis), high = low;
        for (size_t i = 1; i < count; ++i)
        {
            low = std::min(low, Axis(positions[i], axis));
            high = std::max(high, Axis(positions[i], axis));
        }
        const float middle = (high + low) * 0.5f;
        SetAxis(centre, axis, middle);
        // Positions spanning 2 to 6 give a centre of 4 and a half extent of 2; positions all at 3
        // give 3 for both.
        SetAxis(halfExtents, axis, high == low ? middle : high - middle);
    }
}

MeshHandle Graphics::LoadModelRow(const std::string& fileName)
{
    // Must come before the import below, which may create clips of its own.
    if (gClips)
        gClips->ForgetCreatedClip();
    const uint32_t hash = HashName(fileName);
    auto& rows = Resources.ModelRows;
    int32_t freeRow = -1;
    // Walks backwards so that, without a match, freeRow ends as the lowest free index: with rows 1
    // and 3 free it is 1. The count is tested first, so the hash left in a released row never
    // matches.
    for (size_t i = rows.size(); i-- > 0;)
    {
        if (rows[i].ReferenceCount == 0)
            freeRow = int32_t(i);
        else if (rows[i].NameHash == hash)
        {
            ++rows[i].ReferenceCount;
            return {int32_t(i), -1};
        }
    }
    // Reached only for a new row, so the cache counts one user per live row however many callers
    // share it; ReleaseModelRow gives back that one use.
    ModelData* model = ModelCache::Load(fileName);
    if (!model)
        return {};
    ModelRow row{fileName, {}, 1, hash, model};
    if (freeRow < 0)
    {
        rows.push_back(std::move(row));
        return {int32_t(rows.size() - 1), -1};
    }
    rows[size_t(freeRow)] = std::move(row);
    return {freeRow, -1};
}

// Adds one use to the entry it finds or builds. The other results add none: an empty handle for a
// bad row, mesh -1 when the row has no such mesh, and fallbackMesh when the buffers can't be
// built.
MeshHandle Graphics::GetMesh(const std::string& meshName, int32_t layout, int32_t row, int32_t fallbackMesh)
{
    ModelRow* modelRow = Row(row);
    if (!modelRow)
        return {};
    const uint32_t hash = HashName(meshName);
    auto& entries = modelRow->Meshes;
    int32_t freeEntry = -1;
    for (size_t i = entries.size(); i-- > 0;)
    {
        MeshEntry& entry = entries[i];
        if (entry.ReferenceCount == 0)
            freeEntry = int32_t(i);
        else if (entry.NameHash == hash && int32_t(entry.Layout) == layout)
        {
            ++entry.ReferenceCount;
            if (gClips)
                gClips->SelectClip(modelRow->Name);
            return {row, int32_t(i)};
        }
    }
    // A released row still passes the index check above, but its model pointer was cleared.
    if (!modelRow->Model)
        return {row, -1};
    const MeshData* mesh = modelRow->Model->FindMesh(meshName);
    if (!mesh)
        return {row, -1};
    // Meshes of a model whose animation is skinned are always built for the skinned program.
    const int32_t clipKind = gClips ? gClips->ClipKindForNewMesh(modelRow->Name) : -1;
    if (clipKind == 0 || clipKind == 1)
        layout = int32_t(ShaderType::Skinned);
    // A layout without a vertex writer (the GUI programs, values outside the table) builds nothing.
    VertexWriter writeVertices = VertexWriterFor(layout);
    if (!writeVertices || !Scratch || !MeshIndicesValid(*mesh))
        return {row, fallbackMesh};
    uint32_t count = 0, stride = 0;
    // The writer reports the vertex count and stride it produced; a count of 0 is handled below as
    // a failed build.
    writeVertices(*mesh, count, stride, Scratch.get(), ScratchBufferSize);
    int32_t buffer = -1;
    if (count == 0 || !Device.CreateMeshBuffers(Scratch.get(), stride, count, mesh->Indices.data(),
                                                uint32_t(mesh->Indices.size()), buffer,
                                                MeshCopiesFor(layout, count, uint32_t(mesh->Indices.size()))))
        return {row, fallbackMesh};
    MeshEntry entry{meshName, hash, buffer, 1, ShaderType(layout), {}, {}};
    ComputeMeshBounds(mesh->Positions.data(), mesh->Positions.size(), entry.Centre, entry.HalfExtents);
    // The row may have moved while the model cache or the device ran; look it up again.
    modelRow = Row(row);
    if (freeEntry < 0)
    {
        modelRow->Meshes.push_back(std::move(entry));
        return {row, int32_t(modelRow->Meshes.size() - 1)};
    }
    modelRow->Meshes[size_t(freeEntry)] = std::move(entry);
    return {row, freeEntry};
}

// Takes the new entry before letting go of the old one, so on failure the caller keeps a usable
// mesh. Passing the mesh as its own fallback makes a failed build return the old handle.
MeshHandle Graphics::ChangeMeshLayout(int32_t layout, int32_t row, int32_t mesh)
{
    const MeshHandle old{row, mesh};
    const MeshEntry* entry = Entry(row, mesh);
    if (!entry)
        return old;
    const int32_t countBefore = entry->ReferenceCount;
    // The name is copied because GetMesh may grow the entry list, moving the string; entry must
    // not be used after this call for the same reason.
    const MeshHandle changed = GetMesh(std::string(entry->Name), layout, row, mesh);
    if (changed.IsValid() && changed != old)
    {
        ReleaseMeshEntry(row, mesh);
        return changed;
    }
    // Asking for the layout the entry already has found the entry itself; the caller still holds
    // only its one use of it.
    if (MeshEntry* same = Entry(row, mesh); same && same->ReferenceCount > countBefore)
        --same->ReferenceCount;
    return old;
}

// At zero the entry stays in the list as a free slot, which keeps the indices of its neighbours
// valid. An entry already at zero is ignored, so its buffers are not released twice.
void Graphics::ReleaseMeshEntry(int32_t row, int32_t mesh)
{
    MeshEntry* entry = Entry(row, mesh);
    if (!entry || entry->ReferenceCount <= 0)
        return;
    if (--entry->ReferenceCount == 0)
        Device.ReleaseMeshBuffers(entry->MeshBuffer);
}

// Gives back one use of the row and, unless mesh is -1, one use of that mesh first, while the
// row's entries still exist.
void Graphics::ReleaseModelRow(int32_t row, int32_t mesh)
{
    ModelRow* modelRow = Row(row);
    if (!modelRow)
        return;
    if (mesh != -1)
        ReleaseMeshEntry(row, mesh);
    if (modelRow->ReferenceCount <= 0)
        return;
    if (--modelRow->ReferenceCount == 0)
    {
        if (gClips)
            gClips->DeleteClip(modelRow->Name);
        ModelCache::Release(modelRow->Name);
        modelRow->Meshes.clear();
        modelRow->Model = nullptr;
    }
}

const MeshEntry* Graphics::FindMeshEntry(MeshHandle handle)
{
    const MeshEntry* entry = Entry(handle.Row, handle.Mesh);
    return entry && entry->ReferenceCount > 0 ? entry : nullptr;
}
