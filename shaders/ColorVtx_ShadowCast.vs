#define VARIANT VARIANT_SHADOW_CAST
#include "ColorVtx.vs"
