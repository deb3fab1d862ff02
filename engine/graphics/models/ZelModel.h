#pragma once
// The game's own binary model format (extension "zel"): a 36-byte header, an optional table of
// node depths, then one record per mesh with its vertex arrays (tangents included) and its
// triangle indices. Little-endian throughout; texts are a 32-bit length and that many bytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/models/ModelData.h"

struct ModelFileHeader
{
    uint8_t Version0;       // 0
    uint8_t Version1;       // 9
    uint16_t VersionWord;   // 10
    char Magic[3];          // "ZEL"
    char Kind;              // 'A' or 'B', read alike
    uint8_t Reserved[16];
    uint32_t MeshCount;
    uint32_t MeshDataWord;  // with flag bit 1 set and this non-zero, the file has no mesh records
    uint8_t Flags;          // bit 0: a depth table follows the header
    uint8_t Padding[3];
};
static_assert(sizeof(ModelFileHeader) == 36);

constexpr uint8_t ModelFlagDepthTable = 0x01;
constexpr uint8_t ModelFlagNoMeshes = 0x02;

// 0 when acceptable; 1 wrong magic, 2 unknown kind letter, 3 wrong version. The first failing
// check, in that order, decides.
int CheckModelHeader(const ModelFileHeader& header);

// Reads the file at path (a game data path) into an empty model. False when the file cannot be
// opened or is damaged: a short header or record, a count larger than the rest of the file can
// hold, an index outside its mesh, a partial triangle or a non-finite number. The model is left
// empty then.
bool LoadBinaryModel(const std::string& path, ModelData& model);

// The same reader over bytes already in memory.
bool ReadBinaryModel(std::span<const uint8_t> bytes, ModelData& model);

// The file image of a model, for the content tools and the tests. Normals and tangents that a
// mesh lacks are written as zeros; the depth table is written when there is one depth per mesh.
// False (out left empty) when a mesh's arrays disagree with its vertex count.
bool WriteBinaryModel(const ModelData& model, std::vector<uint8_t>& out, char kind = 'A');
