#pragma once

#include <cstdint>

// How a component field is written as text and shown. The numbers are those scene files use;
// 1 to 3 are not used.
enum class FieldKind : int32_t
{
    Plain = 0,
    Vec2 = 4,
    Vec3 = 5,
    ShaderType = 6,
    BlendState = 7,
    Color = 8,
    Bool = 9,
    LightType = 10,
    PrefabReference = 11,
    RenderStyle = 12,
    ColliderType = 13,
    EmitShape = 14,
    AudioClip = 15,
    DepthStencilState = 16,
};
