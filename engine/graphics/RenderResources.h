#pragma once
// The renderer front-end's tables. The program table and the particle program are built once at
// start-up; the model rows belong to the scene and are emptied at every unload.

#include "engine/graphics/MeshTable.h"
#include "engine/graphics/ShaderPrograms.h"

#include <vector>

struct RenderResources
{
    std::vector<ModelRow> ModelRows;
    std::vector<ShaderProgram> Programs; // indexed by ShaderType
    VertexVariant ParticleVertex;
    PixelVariant ParticlePixel;
};
