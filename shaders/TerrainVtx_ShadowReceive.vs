#define VARIANT VARIANT_SHADOW_RECEIVE
#include "TerrainVtx.vs"
