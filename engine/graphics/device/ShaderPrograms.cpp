/*
 * Ties each shader type to its shader names, vertex format and writer functions, and registers the
 * resulting programs with the device. BuildPrograms walks the types in order; ProgramDefinition
 * expands a table row and RegisterProgram stores the device index of each named variant. Vertex
 * writers pack a mesh into the row's byte format, while instance writers append one record per
 * draw item to a scratch buffer. Those instance writers share MeshInstanceCount as their write
 * position, so it must return to 0 before records of another size are written. Strides, record
 * sizes and field order here have to agree with the shaders.
 */
#include "engine/graphics/device/ShaderPrograms.h"

#include "engine/graphics/render/DrawItem.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/models/ModelData.h"

#include <algorithm>
#include <cstring>

// Number of records now in the scratch buffer. The next record goes at this count times its own
// size, which is why sizes cannot be mixed within a batch.
int32_t MeshInstanceCount = 0;

namespace
{

// The batched instance buffers are sized from this: 512 records of 80 bytes make 40960, of 96
// bytes 49152 and of 48 bytes 24576. Changing it means changing those sizes too.
constexpr int32_t BatchInstances = 512;
// Above this a mesh's own vertex work outweighs what a draw costs per instance.
constexpr uint32_t MaxCopiedVertices = 64;
// The most a mesh's copies take (vertices and indices); larger meshes get fewer copies.
constexpr uint32_t MaxCopyBytes = 262144;
// Bones per palette. At 64 bytes a matrix one palette fills 16384 bytes, which fixes the offsets
// in WriteSkinnedInstance.
constexpr uint32_t SkinnedPalette = 256;

// Appends floats to a vertex being written.
struct VertexCursor
{
    // Advances with each Put and has no end check; WriteVertices makes sure of the room
    // beforehand.
    float* At;
    void Put(float a) { *At++ = a; }
    void Put(const Vec3& v, float w)
    {
        Put(v.x);
        Put(v.y);
        Put(v.z);
        Put(w);
    }
    void Put(const Vec2& v)
    {
        Put(v.x);
        Put(v.y);
    }
    // Copies the integer's bits rather than converting to float, so the shader has to read the
    // field as an integer.
    void PutInt(int32_t i)
    {
        std::memcpy(At, &i, sizeof i);
        ++At;
    }
};

// Lets an attribute array be shorter than the positions: vertices past its end get a default value
// instead of an out-of-range read.
template <typename T> T Element(const std::vector<T>& values, size_t i)
{
    return i < values.size() ? values[i] : T{};
}

// Bits for the arrays a vertex format cannot do without. Normals have no bit, so a mesh lacking
// them is still written, with default normals.
enum Needs : uint32_t
{
    NeedUVs = 1,
    NeedTangents = 2,
    NeedBones = 4,
};

// The common part of every writer: the arrays it needs, the room, then one call per vertex.
template <typename WriteOne>
void WriteVertices(const MeshData& mesh, uint32_t needs, uint32_t vertexStride, uint32_t& count, uint32_t& stride,
                   uint8_t* destination, size_t capacity, WriteOne writeOne)
{
    // Zeroed first so that every early return reports no vertices; a count of 0 is how callers
    // learn that the mesh was refused, with the destination untouched.
    count = 0;
    stride = 0;
    if (((needs & NeedUVs) && mesh.UVs.empty()) || ((needs & NeedTangents) && mesh.Tangents.empty()) ||
        ((needs & NeedBones) && (mesh.BoneIndices.size() < 4 || mesh.BoneWeights.size() < 4)))
        return;
    const size_t vertices = mesh.Positions.size();
    // A mesh too big for the buffer is refused rather than written past its end.
    if (vertices == 0 || vertices > capacity / vertexStride || vertices > UINT32_MAX)
        return;
    // Each writeOne call must advance the cursor by exactly vertexStride bytes, or all later
    // vertices are misplaced and the capacity check no longer holds.
    VertexCursor cursor{reinterpret_cast<float*>(destination)};
    for (size_t i = 0; i < vertices; ++i)
        writeOne(cursor, i);
    count = uint32_t(vertices);
    stride = vertexStride;
}

// A null matrix is allowed and is replaced by a default-constructed one, so items without a world
// matrix need no special case.
void CopyMatrix(uint8_t* to, const Matrix4* matrix)
{
    const Matrix4 identity;
    std::memcpy(to, matrix ? matrix->m : identity.m, sizeof identity.m);
}

// Swaps rows and columns: m[3] ends up in t[12]. Only the bone palettes go through here; world
// matrices are copied as they are.
void CopyTransposed(uint8_t* to, const Matrix4& matrix)
{
    float t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[4 * c + r] = matrix.m[4 * r + c];
    std::memcpy(to, t, sizeof t);
}

// The record's place in the scratch buffer, or null when the buffer has no room for it.
uint8_t* NextRecord(uint8_t* scratch, uint32_t size)
{
    // Checks the end of the new record, not its start. The count is not raised here; a writer does
    // that once the record is filled.
    if (MeshInstanceCount < 0 || (size_t(MeshInstanceCount) + 1) * size > ScratchBufferSize)
        return nullptr;
    return scratch + size_t(MeshInstanceCount) * size;
}

// Record layout: matrix at 0, colour at 64 and, in the 96-byte form, UV1 at 80, leaving the last 8
// bytes unwritten. Without room it returns true and leaves the count alone, so the count shows
// whether the item was stored.
bool WriteWorldColourRecord(const DrawItem& item, uint8_t* scratch, uint32_t size, bool withUV1)
{
    uint8_t* record = NextRecord(scratch, size);
    if (!record)
        return true;
    CopyMatrix(record, item.World);
    std::memcpy(record + 64, item.Colour, 16);
    if (withUV1)
        std::memcpy(record + 80, item.UV1, 8);
    // Compares the count before the increment: the 512th record finds 511, returns true and leaves
    // 512. True tells the caller that the batch can take no more.
    return MeshInstanceCount++ >= BatchInstances - 1;
}

// The -1 is the device index until RegisterProgram fills it in.
VertexVariant Variant(const char* name, uint32_t stride, uint32_t instance, uint32_t buffer, bool copies = false)
{
    return {-1, name, stride, instance, buffer, copies};
}

// One vertex format with its three programs, which share the stride, record size and buffer size.
struct VertexSet
{
    const char* Plain;
    const char* ShadowCast;
    const char* ShadowReceive;
    uint32_t Stride;
    uint32_t Instance;
    // Bytes in the instance buffer: 512 records for batched formats, a single record where each
    // draw stands alone, as with terrain, skinned meshes and the sky.
    uint32_t Buffer;
    // Allows MeshCopiesFor to ask for several copies of a small mesh; formats that leave it false
    // get one.
    bool Copies = false;
};

// Stride 32 is position and normal at four floats each. TextureVtx adds two UV floats for 40, and
// NormalVtx a four-float tangent as well for 56.
constexpr VertexSet ColorVtx{
    "shaders/ColorVtx", "shaders/ColorVtx_ShadowCast", "shaders/ColorVtx_ShadowReceive", 32, 80, 40960, true};
constexpr VertexSet TextureVtx{
    "shaders/TextureVtx", "shaders/TextureVtx_ShadowCast", "shaders/TextureVtx_ShadowReceive", 40, 96, 49152, true};
constexpr VertexSet NormalVtx{
    "shaders/NormalVtx", "shaders/NormalVtx_ShadowCast", "shaders/NormalVtx_ShadowReceive", 56, 96, 49152, true};
constexpr VertexSet TerrainVtx{
    "shaders/TerrainVtx", "shaders/TerrainVtx_ShadowCast", "shaders/TerrainVtx_ShadowReceive", 40, 64, 64};
// Skinned casters need the shadow camera's projection, so they get a caster program of their own.
constexpr VertexSet BoneAnimVtx{
    "shaders/BoneAnimVtx", "shaders/BoneAnimVtx_ShadowCast", "shaders/BoneAnimVtx", 88, 32864, 32864};
constexpr VertexSet SkymapVtx{"shaders/SkymapVtx", "", "", 16, 64, 64};
constexpr VertexSet GUIQuadVtx{"shaders/GUIQuadVtx", "", "", 24, 96, 96};

struct ProgramRow
{
    // Points to a set that several rows may share; the device finds programs by name, so sharing
    // costs no second load.
    const VertexSet* Vertices;
    const char* Main;
    const char* Shadow;
    InstanceWriter WriteInstance;
    VertexWriter WriteVertices;
    bool Lit = false; // has _Sun variants of its pixel programs
};

// Indexed by ShaderType, so rows must keep the enum's order. A type added without a row would get
// a zeroed one, whose null Vertices ProgramDefinition dereferences.
const ProgramRow ProgramRows[ShaderTypeCount] = {
    {&ColorVtx, "shaders/ColorUnlitForward", "shaders/ColorUnlitForward_Shadow", WriteColorInstance,
     WriteColorVertices},
    {&ColorVtx, "shaders/ColorDiffuseForward", "shaders/ColorDiffuseForward_Shadow", WriteColorInstance,
     WriteColorVertices, true},
    {&ColorVtx, "shaders/ColorSpecularForward", "shaders/ColorSpecularForward_Shadow", WriteColorInstance,
     WriteColorVertices, true},
    {&TextureVtx, "shaders/TextureUnlitForward", "shaders/TextureUnlitForward_Shadow", WriteTexturedInstance,
     WriteTexturedVertices},
    {&TextureVtx, "shaders/TextureDiffuseForward", "shaders/TextureDiffuseForward_Shadow", WriteTexturedInstance,
     WriteTexturedVertices, true},
    {&TextureVtx, "shaders/TextureSpecForward", "shaders/TextureSpecForward_Shadow", WriteTexturedInstance,
     WriteTexturedVertices, true},
    {&NormalVtx, "shaders/NormalForward", "shaders/NormalForward_Shadow", WriteTexturedInstance,
     WriteNormalMappedVertices, true},
    {&NormalVtx, "shaders/NormalSpecForward", "shaders/NormalSpecForward_Shadow", WriteTexturedInstance,
     WriteNormalMappedVertices, true},
    {&TerrainVtx, "shaders/TerrainForward", "shaders/TerrainForward_Shadow", WriteMatrixInstance, WriteTerrainVertices,
     true},
    {&BoneAnimVtx, "shaders/NormalForward", "shaders/NormalForward_Shadow", WriteSkinnedInstance, WriteSkinnedVertices,
     true},
    {&SkymapVtx, "shaders/Skymap", "", WriteMatrixInstance, WritePositionVertices},
    {&GUIQuadVtx, "shaders/GUIQuad", "", nullptr, nullptr},
    {&GUIQuadVtx, "shaders/GUIFont", "", nullptr, nullptr},
};

} // namespace

// The fourth component is 1 for positions and 0 for normals, so a 4x4 transform moves the first by
// its translation but not the second.
void WriteColorVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination, size_t capacity)
{
    WriteVertices(mesh, 0, 32, count, stride, destination, capacity,
                  [&](VertexCursor& out, size_t i)
                  {
                      out.Put(mesh.Positions[i], 1.0f);
                      out.Put(Element(mesh.Normals, i), 0.0f);
                  });
}

void WriteTexturedVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                           size_t capacity)
{
    WriteVertices(mesh, NeedUVs, 40, count, stride, destination, capacity,
                  [&](VertexCursor& out, size_t i)
                  {
                      out.Put(mesh.Positions[i], 1.0f);
                      out.Put(Element(mesh.Normals, i), 0.0f);
                      out.Put(Element(mesh.UVs, i));
                  });
}

// Here the tangent comes before the UV, whereas the skinned format has them the other way round.
// The two orders are not interchangeable, since input offsets follow the shader's signature.
void WriteNormalMappedVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                               size_t capacity)
{
    WriteVertices(mesh, NeedUVs | NeedTangents, 56, count, stride, destination, capacity,
                  [&](VertexCursor& out, size_t i)
                  {
                      out.Put(mesh.Positions[i], 1.0f);
                      out.Put(Element(mesh.Normals, i), 0.0f);
                      out.Put(Element(mesh.Tangents, i), 0.0f);
                      out.Put(Element(mesh.UVs, i));
                  });
}

void WriteTerrainVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                          size_t capacity)
{
    WriteTexturedVertices(mesh, count, stride, destination, capacity);
}

// The 88 bytes are position 16, normal 16, UV 8, tangent 16, four integer bone indices 16 and four
// weights 16. Indices and weights are flat arrays, so vertex 2 uses entries 8 to 11.
void WriteSkinnedVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                          size_t capacity)
{
    WriteVertices(mesh, NeedUVs | NeedTangents | NeedBones, 88, count, stride, destination, capacity,
                  [&](VertexCursor& out, size_t i)
                  {
                      out.Put(mesh.Positions[i], 1.0f);
                      out.Put(Element(mesh.Normals, i), 0.0f);
                      out.Put(Element(mesh.UVs, i));
                      out.Put(Element(mesh.Tangents, i), 0.0f);
                      for (size_t k = 0; k < 4; ++k)
                          out.PutInt(Element(mesh.BoneIndices, 4 * i + k));
                      for (size_t k = 0; k < 4; ++k)
                          out.Put(Element(mesh.BoneWeights, 4 * i + k));
                  });
}

void WritePositionVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                           size_t capacity)
{
    WriteVertices(mesh, 0, 16, count, stride, destination, capacity,
                  [&](VertexCursor& out, size_t i) { out.Put(mesh.Positions[i], 1.0f); });
}

bool WriteColorInstance(const DrawItem& item, uint8_t* scratch)
{
    return WriteWorldColourRecord(item, scratch, 80, false);
}

bool WriteTexturedInstance(const DrawItem& item, uint8_t* scratch)
{
    return WriteWorldColourRecord(item, scratch, 96, true);
}

// Returns true every time, because the 64-byte instance buffer of these formats holds one matrix
// and each item ends its batch.
bool WriteMatrixInstance(const DrawItem& item, uint8_t* scratch)
{
    if (uint8_t* record = NextRecord(scratch, 64))
    {
        CopyMatrix(record, item.World);
        ++MeshInstanceCount;
    }
    return true;
}

// Layout: normal palette at 0, bone palette at 16384, world matrix at 32768, colour at 32832 and
// UV1 at 32848. That ends at 32856, and 8 unwritten bytes bring the record to 32864.
bool WriteSkinnedInstance(const DrawItem& item, uint8_t* scratch)
{
    uint8_t* record = NextRecord(scratch, 32864);
    if (!record)
        return true;
    // Keeps the loop inside the palettes: a negative count becomes 0, and 300 becomes 256. Entries
    // beyond the count keep whatever the scratch buffer held.
    const uint32_t bones = uint32_t(std::clamp<int32_t>(item.BoneCount, 0, int32_t(SkinnedPalette)));
    for (uint32_t b = 0; b < bones; ++b)
    {
        if (item.BoneNormalMatrices)
            CopyTransposed(record + 64 * b, item.BoneNormalMatrices[b]);
        if (item.BoneMatrices)
            CopyTransposed(record + 16384 + 64 * b, item.BoneMatrices[b]);
    }
    CopyMatrix(record + 32768, item.World);
    std::memcpy(record + 32832, item.Colour, 16);
    std::memcpy(record + 32848, item.UV1, 8);
    ++MeshInstanceCount;
    return true;
}

// Only copies names and sizes from the table and does not touch the device. An out-of-range type
// gives a default-constructed program.
ShaderProgram ProgramDefinition(ShaderType type)
{
    ShaderProgram program;
    const int32_t index = int32_t(type);
    if (index < 0 || index >= ShaderTypeCount)
        return program;
    const ProgramRow& row = ProgramRows[index];
    const VertexSet& set = *row.Vertices;
    program.Plain = Variant(set.Plain, set.Stride, set.Instance, set.Buffer, set.Copies);
    program.ShadowCast = Variant(set.ShadowCast, set.Stride, set.Instance, set.Buffer, set.Copies);
    program.ShadowReceive = Variant(set.ShadowReceive, set.Stride, set.Instance, set.Buffer, set.Copies);
    program.Main = {-1, row.Main, 0};
    program.Shadow = {-1, row.Shadow, 0};
    if (row.Lit)
    {
        program.SunMain = {-1, std::string(row.Main) + "_Sun", 0};
        program.SunShadow = {-1, std::string(row.Shadow) + "_Sun", 0};
    }
    program.WriteVertices = row.WriteVertices;
    program.WriteInstance = row.WriteInstance;
    return program;
}

// 24576 bytes hold 512 particle records of 48 bytes.
VertexVariant ParticleVertexVariant()
{
    return Variant("shaders/ParticleQuadVtx", 16, 48, 24576);
}

PixelVariant ParticlePixelVariant()
{
    return {-1, "shaders/ParticleQuad", 0};
}

// Registers types in ascending order into an emptied list, so a program's position equals its
// type. The device tables are not cleared, so a second run finds the existing entries by name. The
// device needs its shader compiler before this runs.
void Graphics::BuildPrograms()
{
    Resources.Programs.clear();
    for (int32_t type = 0; type < ShaderTypeCount; ++type)
        RegisterProgram(ProgramDefinition(ShaderType(type)));
    Resources.ParticleVertex = ParticleVertexVariant();
    Resources.ParticleVertex.DeviceIndex = Device.AddVertexProgram(Resources.ParticleVertex, Scratch.get());
    Resources.ParticlePixel = ParticlePixelVariant();
    Resources.ParticlePixel.DeviceIndex = Device.AddPixelProgram(Resources.ParticlePixel);
}

// Indices are written into the local copy before it is moved into the list. A variant that gets -1
// does not stop the push, which keeps later programs at the position of their type.
void Graphics::RegisterProgram(ShaderProgram program)
{
    for (VertexVariant* variant : {&program.Plain, &program.ShadowCast, &program.ShadowReceive})
        if (!variant->BaseName.empty())
            variant->DeviceIndex = Device.AddVertexProgram(*variant, Scratch.get());
    for (PixelVariant* variant : {&program.Main, &program.Shadow, &program.SunMain, &program.SunShadow})
        if (!variant->BaseName.empty())
            variant->DeviceIndex = Device.AddPixelProgram(*variant);
    Resources.Programs.push_back(std::move(program));
}

// Null for the two GUI types as well as for an out-of-range type, so the result must be checked
// before the call.
VertexWriter VertexWriterFor(int32_t type)
{
    return type >= 0 && type < ShaderTypeCount ? ProgramRows[type].WriteVertices : nullptr;
}

// Number of times a small mesh may be repeated in its buffers, from 1 to 512. One is the answer
// for formats without copies, empty meshes and those over 64 vertices.
uint32_t MeshCopiesFor(int32_t type, uint32_t vertexCount, uint32_t indexCount)
{
    if (type < 0 || type >= ShaderTypeCount || !ProgramRows[type].Vertices->Copies || vertexCount == 0 ||
        vertexCount > MaxCopiedVertices)
        return 1;
    // With the 32-byte format, 24 vertices and 36 indices take 768 + 144 = 912 bytes, giving 287
    // copies. A quad of 4 vertices and 6 indices takes 152, and its 1724 is cut to 512. The
    // divisor cannot be 0, as empty meshes have already returned.
    const uint64_t copyBytes = uint64_t(vertexCount) * ProgramRows[type].Vertices->Stride + uint64_t(indexCount) * 4;
    return uint32_t(std::clamp<uint64_t>(MaxCopyBytes / copyBytes, 1, uint64_t(BatchInstances)));
}
