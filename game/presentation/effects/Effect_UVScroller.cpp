/*
 * Adds a time-scaled step to the texture offset each frame. The running offset lives in the
 * renderer, not here, so a change made to UV1 elsewhere is carried on from.
 */
#include "game/presentation/effects/Effect_UVScroller.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

#include <cmath>

REGISTER_COMPONENT(Effect_UVScroller);

void Effect_UVScroller::Init()
{
    const GameObject* owner = GetOwner();
    Target = CompHandle<Renderer>(owner ? owner->GetRenderer() : nullptr);
}

void Effect_UVScroller::Update(float dt)
{
    Renderer* renderer = LiveComponent(Target);
    if (!renderer)
        return;
    const Vec2 uv = renderer->GetUV1();
    const float u = uv.x + ScrollAmount.x * dt, v = uv.y + ScrollAmount.y * dt;
    // Subtracting the floor wraps both ways: 1.05 becomes 0.05 and -0.1 becomes 0.9, so negative
    // scrolling works too.
    renderer->SetUV1({u - std::floor(u), v - std::floor(v)});
}

void Effect_UVScroller::BuildFields()
{
    using namespace FieldText;
    using E = Effect_UVScroller;
    AddField(MakeFieldDescriptor<E>("ScrollAmount", FieldKind::Vec2, &Vec2ToText<E>, &Vec2FromText<E>,
                                    &E::GetScrollAmount, &E::SetScrollAmount));
}
