#pragma once
// The FBX import: reads a file through the FBX kit into the meshes of a ModelData and, for
// animated files, into clips of the animation library. One of four paths, chosen by the file:
// a single mesh, several top-level meshes, a skinned mesh with per-frame bone palettes, or a
// tree of node-animated objects.

#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"
#include "engine/graphics/models/ModelData.h"
#include "engine/platform/assets/FbxKit.h"

#include <cstdint>
#include <string>

enum class FbxImportPath : int32_t
{
    SingleMesh = 0,
    MultiMesh = 1,
    Skinned = 2,
    NodeAnimation = 3,
};

// Frames per second of the kit's time mode; -1 for modes without a fixed rate.
int32_t FrameRateForTimeMode(int32_t timeMode);

// Only files under "Assets\Models\" are read, and never through "." or ".." segments.
bool IsFbxModelPath(const std::string& path);

// Reads the file through the Assimp kit; false when the chosen path fails.
bool LoadFbxModel(const std::string& path, ModelData& model);
// The same through any kit (tests use a fake one).
bool LoadFbxModelWith(platform::FbxKit& kit, const std::string& path, ModelData& model);

// The axis conversions, one function each.
// Positions and normals of a mesh read on the given path with the given UV mapping.
Vec3 FbxConvertAxes(FbxImportPath path, platform::KitUvMapping mapping, const Vec3& v);
// A kit quaternion (x, y, z, w) stored value by value into a Quaternion's w, x, y, z.
Quaternion FbxStoreRotation(const float kit[4]);
// The node-animation transform: translation (x, -y, z); Euler degrees (rx, ry, rz) become
// (rz, ry + o, rx) with o = -180 for a node without a mesh; scale unchanged.
Vec3 FbxConvertNodeTranslation(const Vec3& t);
Vec3 FbxConvertNodeEuler(const Vec3& degrees, bool hasMesh);
// An engine-convention matrix in the kit's element order (its transpose).
Matrix4 FbxToKitOrder(const Matrix4& m);
