#pragma once
// The FBX import: reads a file through the FBX kit into the meshes of a ModelData and, for
// animated files, into clips of the animation library. One of four paths, chosen by the file:
// a single mesh, several top-level meshes, a skinned mesh with per-frame bone palettes, or a
// tree of node-animated objects.

#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"
#include "engine/graphics/models/ModelData.h"
#include "engine/platform/assets/FbxKit.h"

#include <cstdint>
#include <string>

// The file's coordinates in the engine's: the file's axes (as its global settings state them)
// onto Y up and right-handed, the axes the content is authored in, then z mirrored into the
// engine's left-handed frame as the OBJ reader does. Every path converts with it.
struct FbxBasis
{
    Matrix4 ToEngine;     // a signed axis permutation: its inverse is its transpose
    bool Mirrors = false; // then every triangle's corners are reversed, so front faces stay front
};

// Frames per second of the kit's time mode; -1 for modes without a fixed rate.
int32_t FrameRateForTimeMode(int32_t timeMode);

// Only files under "Assets\Models\" are read, and never through "." or ".." segments.
bool IsFbxModelPath(const std::string& path);

// Reads the file through the Assimp kit; false when the chosen path fails.
bool LoadFbxModel(const std::string& path, ModelData& model);
// The same through any kit (tests use a fake one).
bool LoadFbxModelWith(platform::FbxKit& kit, const std::string& path, ModelData& model);

// The conversion of a file in the given axis system.
FbxBasis FbxFileToEngine(const platform::KitAxisSystem& file);
// A file transform (node, global or bone palette) in the engine's axes: basis x m x basis^T.
Matrix4 FbxConvertTransform(const Matrix4& basis, const Matrix4& m);
// A kit quaternion (x, y, z, w) as the engine's Quaternion (w, x, y, z).
Quaternion FbxStoreRotation(const float kit[4]);
// An engine-convention matrix in the kit's element order (its transpose).
Matrix4 FbxToKitOrder(const Matrix4& m);
