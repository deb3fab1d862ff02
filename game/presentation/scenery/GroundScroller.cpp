/*
 * Makes a finite plane pass for endless ground by moving it with the eye and shifting its texture
 * by the eye's world position. Init keeps handles to the object's transform and renderer, and
 * Update serves each one separately, so losing one does not stop the other. The scale setter keeps
 * both divisors away from zero for Update.
 */
#include "game/presentation/scenery/GroundScroller.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

#include <cmath>

REGISTER_COMPONENT(GroundScroller);

namespace
{
float Floored(float c)
{
    if (std::fabs(c) >= GroundScroller::MinWorldToUV)
        return c;
    return c > 0.0f ? GroundScroller::MinWorldToUV : -GroundScroller::MinWorldToUV;
}
} // namespace

void GroundScroller::SetWorldToUV(const Vec2& scale)
{
    WorldToUV = {Floored(scale.x), Floored(scale.y)};
}

void GroundScroller::Init()
{
    const GameObject* owner = GetOwner();
    Own = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
    OwnRenderer = CompHandle<Renderer>(owner ? owner->GetRenderer() : nullptr);
}

void GroundScroller::Update(float)
{
    const Vec3 eye = Engine::Instance()->Cameras.View.Eye;
    if (Transform* own = LiveComponent(Own))
        own->SetPosition({eye.x, GroundY, eye.z});
    if (Renderer* renderer = LiveComponent(OwnRenderer))
    {
        const float u = eye.x / WorldToUV.x, v = eye.z / WorldToUV.y;
        // Only the fraction matters for a repeating texture, and dropping whole repeats keeps the
        // offset small far from the origin. With a scale of 10, x = 25 gives 2.5 and so 0.5; x =
        // -3 gives -0.3 and, as floor rounds down, 0.7.
        renderer->SetUV1({u - std::floor(u), v - std::floor(v)});
    }
}

void GroundScroller::BuildFields()
{
    using namespace FieldText;
    using G = GroundScroller;
    AddField(MakeFieldDescriptor<G>("GroundY", FieldKind::Plain, &FloatToText<G>, &FloatByValueFromText<G>,
                                    &G::GetGroundY, &G::SetGroundY));
    AddField(MakeFieldDescriptor<G>("WorldToUV", FieldKind::Vec2, &Vec2ToText<G>, &Vec2FromText<G>,
                                    &G::GetWorldToUV, &G::SetWorldToUV));
}
