#pragma once
// The Wavefront OBJ subset the game's models use (v, vt, vn, f, g, usemtl, mtllib, s) and the
// MTL files beside them, read into the meshes of a ModelData. One run of consecutive "f" lines is
// one mesh; OBJ's right-handed data is mirrored in z and its corners reversed, so a file with
// counter-clockwise front faces gives the engine's clockwise ones.

#include <string>
#include <string_view>

#include "engine/graphics/models/ModelData.h"

// Reads the OBJ file at path (a game data path) and appends its meshes to model. mtlPath receives
// the MTL file the OBJ names (the OBJ's folder plus the "mtllib" word), or stays empty.
// False only when the file cannot be opened. Faces whose corners are malformed or point outside
// their section's vertex lists are skipped with one diagnostic line naming the first of them.
bool LoadObj(const std::string& path, ModelData& model, std::string& mtlPath);

// Gives every mesh whose Material is a material of the MTL file with a "map_Ka" the texture's
// file name instead. False only when the file cannot be opened.
bool LoadMtl(const std::string& path, ModelData& model);

// The same readers over text already in memory; path only names the file in diagnostics and
// anchors "mtllib".
void ReadObjText(std::string_view text, const std::string& path, ModelData& model, std::string& mtlPath);
void ReadMtlText(std::string_view text, ModelData& model);
