#pragma once
// The renderer's shader programs: the program table indexed by ShaderType, the vertex writers
// that lay a mesh's vertices out for a program, and the instance writers that lay one draw's
// per-instance record out in the scratch buffer. The HLSL sources live in shaders/ and are
// compiled once at start-up (Graphics::BuildPrograms).

#include <cstddef>
#include <cstdint>
#include <string>

struct DrawItem;
struct MeshData;

enum class ShaderType : int32_t
{
    ColorUnlit = 0,
    ColorDiffuse = 1,
    ColorSpecular = 2,
    TextureUnlit = 3,
    TextureDiffuse = 4,
    TextureSpec = 5,
    Normal = 6,
    NormalSpec = 7,
    Terrain = 8,
    Skinned = 9,
    Skymap = 10,
    GUIQuad = 11,
    GUIFont = 12,
};
constexpr int32_t ShaderTypeCount = 13;

// The front-end's scratch buffer: mesh vertices and instance records are built in it.
constexpr size_t ScratchBufferSize = 4194304;

// Writes the mesh's vertices in a program's format to destination (room for capacity bytes).
// A mesh without the arrays the format needs, or one that does not fit, gives count and stride 0.
using VertexWriter = void (*)(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                              size_t capacity);
// Writes the item's instance record at MeshInstanceCount x the record size in the scratch buffer
// (ScratchBufferSize bytes) and counts it; true when the batch must be drawn after it.
using InstanceWriter = bool (*)(const DrawItem& item, uint8_t* scratch);

// Instances written into the scratch buffer for the batch being built; a flush sets it to 0.
extern int32_t MeshInstanceCount;

struct VertexVariant
{
    int32_t DeviceIndex = -1; // into the device's vertex-program table; -1 when it has none
    std::string BaseName;     // empty: the variant does not exist
    uint32_t Stride = 0;
    uint32_t InstanceSize = 0;
    uint32_t InstanceBufferSize = 0;
    bool TakesCopies = false; // reads a copy's instance from its position's w (see MeshBuffer)
};

struct PixelVariant
{
    int32_t DeviceIndex = -1;
    std::string BaseName;
    uint32_t ConstantBufferSize = 0; // no pixel program has constants of its own
};

struct ShaderProgram
{
    VertexVariant Plain;
    VertexVariant ShadowCast;
    VertexVariant ShadowReceive;
    PixelVariant Main;
    PixelVariant Shadow;
    // Main and Shadow built for frames lit by one directional light alone; lit programs only.
    PixelVariant SunMain;
    PixelVariant SunShadow;
    VertexWriter WriteVertices = nullptr;
    InstanceWriter WriteInstance = nullptr;
};

// The vertex writers. Normals are read only as far as the mesh has them; later vertices get a
// zero normal.
void WriteColorVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination, size_t capacity);
void WriteTexturedVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                           size_t capacity);
void WriteNormalMappedVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                               size_t capacity);
void WriteTerrainVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                          size_t capacity);
void WriteSkinnedVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                          size_t capacity);
void WritePositionVertices(const MeshData& mesh, uint32_t& count, uint32_t& stride, uint8_t* destination,
                           size_t capacity);

// The instance writers.
bool WriteColorInstance(const DrawItem& item, uint8_t* scratch);
bool WriteTexturedInstance(const DrawItem& item, uint8_t* scratch);
bool WriteMatrixInstance(const DrawItem& item, uint8_t* scratch);
bool WriteSkinnedInstance(const DrawItem& item, uint8_t* scratch);

// The program table's rows, without device indices, in ShaderType order; and the particle
// program's two variants.
ShaderProgram ProgramDefinition(ShaderType type);
VertexVariant ParticleVertexVariant();
PixelVariant ParticlePixelVariant();

// The vertex writer of a ShaderType's program; null for the GUI programs and values outside
// the table.
VertexWriter VertexWriterFor(int32_t type);
// How many copies of a mesh to lay out for a ShaderType's program: for small meshes of the
// programs that take copies, a whole batch or as many as a quarter megabyte holds; else 1.
uint32_t MeshCopiesFor(int32_t type, uint32_t vertexCount, uint32_t indexCount);
