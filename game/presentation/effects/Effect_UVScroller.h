#pragma once
// Slides its object's texture: "UV1" moves by "ScrollAmount" a second, kept in [0, 1).

#include "engine/base/math/Vec2.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/graphics/render/Renderer.h"

namespace ComponentNames
{
inline constexpr char Effect_UVScroller[] = "Effect_UVScroller";
}

class Effect_UVScroller : public GameComponent<Effect_UVScroller, ComponentNames::Effect_UVScroller>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "ScrollAmount" after "Active".
    static void BuildFields();
    Vec2 GetScrollAmount() const { return ScrollAmount; }
    void SetScrollAmount(const Vec2& amount) { ScrollAmount = amount; }

    Vec2 ScrollAmount; // texture units per second
    CompHandle<Renderer> Target;
};
