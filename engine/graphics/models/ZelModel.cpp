/*
 * Converts models between ModelData and the binary format, whose records are laid out one after
 * another with no offsets. Loading checks the header, then reads an optional depth table and the
 * mesh records in file order through one shared cursor, so each field must be consumed exactly
 * where writing put it. Counts are checked against the bytes left before memory is sized from
 * them. The first failure abandons the whole model, in either direction, and leaves the result
 * empty. A change to the record layout must be made in ReadMesh, WriteMesh and the size constants
 * together.
 */
#include "engine/graphics/models/ZelModel.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/platform/system/FileSystem.h"

// Integers and floats are copied between file and memory without byte swapping.
static_assert(std::endian::native == std::endian::little, "the model format is read in place");

namespace
{

// Smallest mesh record: two empty texts, the node transform, and zero vertex and index counts.
constexpr uint64_t MinMeshRecordBytes = 4 + 4 + 12 + 16 + 12 + 4 + 4;
// Positions, UVs, normals and tangents of one vertex.
constexpr uint64_t BytesPerVertex = (3 + 2 + 3 + 3) * 4;

// Bounds-checked reads over the file image; every read fails once the data runs out.
class ByteReader
{
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : Bytes(bytes) {}

    uint64_t Remaining() const { return Bytes.size() - Pos; }

    // Copies count bytes and advances, or fails without moving the cursor.
    bool Raw(void* out, uint64_t count)
    {
        // Comparing with the remainder avoids the overflow that adding count to Pos could cause.
        if (count > Remaining())
            return false;
        // An empty vector may hand over a null pointer, which memcpy must not receive even for
        // zero bytes.
        if (count > 0)
            std::memcpy(out, Bytes.data() + Pos, count);
        Pos += count;
        return true;
    }

    bool U32(uint32_t& value) { return Raw(&value, 4); }

    // A text is a 32-bit byte length followed by that many bytes, with no terminator.
    bool Text(std::string& text)
    {
        uint32_t length = 0;
        if (!U32(length) || length > Remaining())
            return false;
        text.assign(reinterpret_cast<const char*>(Bytes.data() + Pos), length);
        Pos += length;
        return true;
    }

    // Fails on NaN or infinity as well as on missing data; the cursor has then already passed the
    // values.
    bool Floats(float* out, uint64_t count)
    {
        if (!Raw(out, count * 4))
            return false;
        for (uint64_t i = 0; i < count; ++i)
            if (!std::isfinite(out[i]))
                return false;
        return true;
    }

    // Treats each element as packed floats, so 10 Vec3 values read 30 floats. The caller checks
    // count against the remaining bytes first, because the resize happens before the read.
    template <typename T>
    bool FloatArray(std::vector<T>& values, uint32_t count)
    {
        static_assert(sizeof(T) % 4 == 0);
        values.resize(count);
        return Floats(reinterpret_cast<float*>(values.data()), uint64_t(count) * (sizeof(T) / 4));
    }

private:
    std::span<const uint8_t> Bytes;
    uint64_t Pos = 0;
};

bool ReadMesh(ByteReader& in, MeshData& mesh)
{
    std::string name;
    if (!in.Text(name) || !in.Text(mesh.Material))
        return false;
    mesh.SetName(std::move(name));
    float transform[10];  // position, rotation (w first), scale
    if (!in.Floats(transform, 10))
        return false;
    mesh.Position = {transform[0], transform[1], transform[2]};
    mesh.Rotation = {transform[3], transform[4], transform[5], transform[6]};
    mesh.Scale = {transform[7], transform[8], transform[9]};

    uint32_t vertexCount = 0;
    // One vertex takes 44 bytes, so a count of 1000 needs 44000 bytes left. The 64-bit product
    // cannot wrap for any 32-bit count.
    if (!in.U32(vertexCount) || uint64_t(vertexCount) * BytesPerVertex > in.Remaining())
        return false;
    if (!in.FloatArray(mesh.Positions, vertexCount) || !in.FloatArray(mesh.UVs, vertexCount) ||
        !in.FloatArray(mesh.Normals, vertexCount) || !in.FloatArray(mesh.Tangents, vertexCount))
        return false;

    uint32_t indexCount = 0;
    if (!in.U32(indexCount) || uint64_t(indexCount) * 4 > in.Remaining())
        return false;
    mesh.Indices.resize(indexCount);
    // The index check compares with Positions, so it has to follow the vertex arrays.
    return in.Raw(mesh.Indices.data(), uint64_t(indexCount) * 4) && MeshIndicesValid(mesh);
}

bool ReadModel(ByteReader& in, ModelData& model)
{
    ModelFileHeader header;
    if (!in.Raw(&header, sizeof header) || CheckModelHeader(header) != 0)
        return false;
    if (header.Flags & ModelFlagDepthTable)
    {
        // This check guarantees that the Raw call below succeeds, which is why its result is not
        // tested.
        if (uint64_t(header.MeshCount) * 4 > in.Remaining())
            return false;
        model.NodeDepths.resize(header.MeshCount);
        in.Raw(model.NodeDepths.data(), uint64_t(header.MeshCount) * 4);
    }
    // Such a file is complete without mesh records: Meshes stays empty while NodeDepths may be
    // filled.
    if ((header.Flags & ModelFlagNoMeshes) && header.MeshDataWord != 0)
        return true;
    // A record takes at least 56 bytes, so 100 meshes need 5600 bytes left before the vector is
    // sized.
    if (uint64_t(header.MeshCount) * MinMeshRecordBytes > in.Remaining())
        return false;
    model.Meshes.resize(header.MeshCount);
    for (MeshData& mesh : model.Meshes)
        if (!ReadMesh(in, mesh))
            return false;
    return true;
}

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t count)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + count);
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) { PutBytes(out, &value, 4); }

void PutText(std::vector<uint8_t>& out, const std::string& text)
{
    PutU32(out, static_cast<uint32_t>(text.size()));
    PutBytes(out, text.data(), text.size());
}

// The array, or zeros for a mesh that has none.
template <typename T>
void PutArray(std::vector<uint8_t>& out, const std::vector<T>& values, size_t count)
{
    if (values.empty())
        out.insert(out.end(), count * sizeof(T), 0);
    else
        PutBytes(out, values.data(), count * sizeof(T));
}

// Checks the whole mesh before appending anything. Normals and tangents may be absent, but are
// then stored as zeros, so they read back as full-length arrays. Bone indices and weights are not
// stored.
bool WriteMesh(std::vector<uint8_t>& out, const MeshData& mesh)
{
    size_t count = mesh.Positions.size();
    auto fits = [count](size_t size, bool optional) { return size == count || (optional && size == 0); };
    if (!fits(mesh.UVs.size(), false) || !fits(mesh.Normals.size(), true) || !fits(mesh.Tangents.size(), true) ||
        !MeshIndicesValid(mesh))
        return false;
    PutText(out, mesh.Name);
    PutText(out, mesh.Material);
    // The rotation goes out w first, the order in which ReadMesh takes it back.
    const float transform[10] = {mesh.Position.x, mesh.Position.y, mesh.Position.z,
                                 mesh.Rotation.w, mesh.Rotation.x, mesh.Rotation.y, mesh.Rotation.z,
                                 mesh.Scale.x,    mesh.Scale.y,    mesh.Scale.z};
    PutBytes(out, transform, sizeof transform);
    PutU32(out, static_cast<uint32_t>(count));
    PutArray(out, mesh.Positions, count);
    PutArray(out, mesh.UVs, count);
    PutArray(out, mesh.Normals, count);
    PutArray(out, mesh.Tangents, count);
    PutU32(out, static_cast<uint32_t>(mesh.Indices.size()));
    PutArray(out, mesh.Indices, mesh.Indices.size());
    return true;
}

}  // namespace

// Returns 0 for an accepted header, otherwise the first mismatch: 1 for the magic, 2 for the kind,
// 3 for the version.
int CheckModelHeader(const ModelFileHeader& header)
{
    if (std::memcmp(header.Magic, "ZEL", 3) != 0)
        return 1;
    if (header.Kind != 'A' && header.Kind != 'B')
        return 2;
    if (header.Version0 != 0 || header.Version1 != 9 || header.VersionWord != 10)
        return 3;
    return 0;
}

bool ReadBinaryModel(std::span<const uint8_t> bytes, ModelData& model)
{
    ByteReader in(bytes);
    if (ReadModel(in, model))
        return true;
    // Meshes read before the failure are dropped too, so the caller never sees part of a model.
    model.Meshes.clear();
    model.NodeDepths.clear();
    return false;
}

bool LoadBinaryModel(const std::string& path, ModelData& model)
{
    std::vector<uint8_t> bytes;
    return platform::ReadBinaryFile(path, bytes) && ReadBinaryModel(bytes, model);
}

// Replaces the contents of out. The kind is stored as given, and reading accepts only 'A' or 'B'.
bool WriteBinaryModel(const ModelData& model, std::vector<uint8_t>& out, char kind)
{
    out.clear();
    ModelFileHeader header{};
    header.Version1 = 9;
    header.VersionWord = 10;
    std::memcpy(header.Magic, "ZEL", 3);
    header.Kind = kind;
    header.MeshCount = static_cast<uint32_t>(model.Meshes.size());
    // The table has no count of its own and is read with MeshCount, so depths that do not match
    // the meshes one to one are left out: 3 meshes with 2 depths give no table and no flag.
    bool depths = !model.NodeDepths.empty() && model.NodeDepths.size() == model.Meshes.size();
    header.Flags = depths ? ModelFlagDepthTable : 0;
    PutBytes(out, &header, sizeof header);
    if (depths)
        PutArray(out, model.NodeDepths, model.NodeDepths.size());
    for (const MeshData& mesh : model.Meshes)
    {
        if (!WriteMesh(out, mesh))
        {
            out.clear();
            return false;
        }
    }
    return true;
}
