#pragma once
// What the animation system needs of an object's Renderer: whether it has one, handing it the
// bone palettes to draw with (and taking them back before they are freed), and the file name of
// the model it draws. The render system installs its functions; until then objects count as
// having no renderer.

#include "engine/base/math/Matrix4.h"

#include <cstdint>
#include <string>

struct AnimationRendererLink
{
    bool (*HasRenderer)(int32_t object) = nullptr;
    // The renderer's RenderData takes the bone count and both palettes.
    void (*SetBones)(int32_t object, int32_t boneCount, const Matrix4* normals, const Matrix4* vertices) = nullptr;
    // The palettes starting at vertices are about to be freed: a renderer that still holds them
    // clears its bone count and both pointers.
    void (*ClearBones)(int32_t object, const Matrix4* vertices) = nullptr;
    // The file name of the model the object's renderer draws; empty without one.
    std::string (*ModelFileName)(int32_t object) = nullptr;
};

void SetAnimationRendererLink(const AnimationRendererLink& link);
const AnimationRendererLink& GetAnimationRendererLink();
