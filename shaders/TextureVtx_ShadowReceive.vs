#define VARIANT VARIANT_SHADOW_RECEIVE
#include "TextureVtx.vs"
