#define VARIANT VARIANT_SHADOW_RECEIVE
#include "ColorVtx.vs"
