#pragma once
// One submitted draw of a mesh, as the draw queues keep it and the instance writers read it.

#include "engine/base/math/Matrix4.h"

#include <cstdint>

struct DrawItem
{
    uint32_t Key = 0;   // bits 0-11 ShaderType, 12-23 mesh-buffer index, 24-31 set
    uint32_t State = 0; // bits 0-11 Texture1 view, 12-23 Texture2 view, 24-29 BlendState, 30-31 set
    uint32_t Depth = 0; // bits 0-5 DepthStencilState
    float Colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float UV1[2] = {0.0f, 0.0f};
    int32_t BoneCount = 0;
    float ViewDepth = 0.0f; // the world origin's distance ahead of the camera
    const Matrix4* World = nullptr; // the caller's; valid until the queue is drawn
    const Matrix4* BoneNormalMatrices = nullptr;
    const Matrix4* BoneMatrices = nullptr;
};
