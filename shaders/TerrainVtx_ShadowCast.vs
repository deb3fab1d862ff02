#define VARIANT VARIANT_SHADOW_CAST
#include "TerrainVtx.vs"
