#pragma once
// The renderer front-end's tables. The program table and the particle program are built once at
// start-up; the model rows belong to the scene and are emptied at every unload.

#include "engine/graphics/render/DrawItem.h"
#include "engine/graphics/models/MeshTable.h"
#include "engine/graphics/device/ShaderPrograms.h"

#include <vector>

constexpr int32_t DrawQueueCount = 3; // 0 opaque, 1 double-sided, 2 transparent

// One draw queue's lists, walked in submission order.
struct DrawQueueLists
{
    std::vector<DrawItem> Main;
    std::vector<DrawItem> Casters;
    std::vector<DrawItem> Receivers;
};

struct RenderResources
{
    std::vector<ModelRow> ModelRows;
    std::vector<ShaderProgram> Programs; // indexed by ShaderType
    VertexVariant ParticleVertex;
    PixelVariant ParticlePixel;
    DrawQueueLists Queues[DrawQueueCount];
};
