#pragma once
// The render settings of a Renderer and of the sky.

#include "engine/base/math/Color.h"
#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Vec2.h"

#include <cstdint>

enum class RenderStyle : int32_t
{
    Opaque = 0,
    DoubleSided = 1,
    Transparent = 2,
};

constexpr uint32_t ShadowCastBits = 0x0F;
constexpr uint32_t ShadowReceiveBits = 0xF0;

struct RenderData
{
    int32_t Texture1 = 1; // texture-table index; entry 1 is the default texture
    int32_t Texture2 = 0;
    int32_t ShaderType = 0;
    ::Color Colour = Color::White();
    int32_t BlendState = 0;
    Vec2 UV1;
    int32_t RenderStyle = 0;
    int32_t DepthStencilState = 0;
    uint32_t ShadowFlags = 0; // 0x0F casts, 0xF0 receives
    int32_t BoneCount = 0;
    const Matrix4* BoneNormalMatrices = nullptr; // the object's Animation3D palettes
    const Matrix4* BoneMatrices = nullptr;
};
