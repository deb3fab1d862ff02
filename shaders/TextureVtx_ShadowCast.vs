#define VARIANT VARIANT_SHADOW_CAST
#include "TextureVtx.vs"
