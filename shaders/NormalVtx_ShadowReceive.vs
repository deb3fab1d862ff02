#define VARIANT VARIANT_SHADOW_RECEIVE
#include "NormalVtx.vs"
