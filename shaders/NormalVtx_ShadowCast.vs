#define VARIANT VARIANT_SHADOW_CAST
#include "NormalVtx.vs"
