#pragma once
// Keeps a ground plane under the eye at "GroundY" and slides its texture against the move, so
// the pattern stays put in the world ("WorldToUV": world units per texture repeat along x, z).

#include "engine/base/math/Vec2.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"

namespace ComponentNames
{
inline constexpr char GroundScroller[] = "GroundScroller";
}

class GroundScroller : public GameComponent<GroundScroller, ComponentNames::GroundScroller>
{
public:
    static constexpr float MinWorldToUV = 0.01f;

    void Init() override;
    void Update(float dt) override;

    // "GroundY", "WorldToUV" after "Active".
    static void BuildFields();
    float GetGroundY() const { return GroundY; }
    void SetGroundY(float y) { GroundY = y; }
    Vec2 GetWorldToUV() const { return WorldToUV; }
    // Each part below 0.01 in size becomes 0.01 with its sign (0 becomes -0.01).
    void SetWorldToUV(const Vec2& scale);

    float GroundY = 0.0f;
    // The floored zero, so a scene that gives none never divides by 0.
    Vec2 WorldToUV{-MinWorldToUV, -MinWorldToUV};
    CompHandle<Transform> Own;
    CompHandle<Renderer> OwnRenderer;
};
