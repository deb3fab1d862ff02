#define VARIANT VARIANT_SHADOW_CAST
#include "BoneAnimVtx.vs"
