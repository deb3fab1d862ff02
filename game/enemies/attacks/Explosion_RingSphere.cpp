/*
 * Animates a blast made of three named parts. Init looks the parts up once and keeps handles to
 * them; Update then scales, turns and fades each one from its own speeds. Ring, Inner and Outer
 * share the same fade, while the ring has its own growth step and does not turn.
 */
#include "game/enemies/attacks/Explosion_RingSphere.h"

#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "game/rules/EffectLifetime.h"

#include <algorithm>

REGISTER_COMPONENT(Explosion_RingSphere);

namespace
{
// Takes both handles from the one transform found. If nothing is found both are null, and the
// helpers below then return without doing anything.
Explosion_RingSphere::Part FindPart(Transform* own, const char* name)
{
    Transform* found = own ? Engine::Instance()->Transforms.FindInSubtree(own, name) : nullptr;
    const GameObject* owner = found ? found->GetOwner() : nullptr;
    return {CompHandle<Transform>(found), CompHandle<Renderer>(owner ? owner->GetRenderer() : nullptr)};
}

// Alpha -= speed x dt, kept within 0 to 1 (a negative speed brightens up to 1).
void Fade(const Explosion_RingSphere::Part& part, float speed, float dt)
{
    Renderer* look = part.Look.Get();
    if (!look)
        return;
    Color colour = look->GetColor();
    // Alpha 0.5 at speed 2 and dt 0.1 becomes 0.3. The clamp keeps a long frame from taking it
    // below 0; red, green and blue are written back unchanged.
    colour.a = std::clamp(colour.a - speed * dt, 0.0f, 1.0f);
    look->SetColor(colour);
}

// Growth is added and not multiplied: speed 2 at dt 0.05 adds 0.1 to each axis, so a part of
// unequal axes slowly loses its proportions.
void GrowAndTurn(const Explosion_RingSphere::Part& part, float scaleSpeed, float rotateSpeed, float dt)
{
    Transform* place = part.Place.Get();
    if (!place)
        return;
    const float grow = scaleSpeed * dt;
    place->SetScale(place->Scale + Vec3(grow, grow, grow));
    place->RotateDegrees(0.0f, rotateSpeed * dt, 0.0f);
}
} // namespace

void Explosion_RingSphere::Init()
{
    const GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    Ring = FindPart(own, "exp_ring");
    Inner = FindPart(own, "exp_inner");
    Outer = FindPart(own, "exp_outer");
}

void Explosion_RingSphere::Update(float dt)
{
    // Destruction is only queued here, so the parts can still be used in the lines that follow.
    RunDownLifetime(DestroyTime, dt, GetOwner());
    if (Transform* ring = Ring.Place.Get())
    {
        const float grow = RingScaleSpeed * dt;
        // Adding 0 on y keeps the ring's thickness while it widens.
        ring->SetScale(ring->Scale + Vec3(grow, 0.0f, grow));
    }
    Fade(Ring, RingFadeSpeed, dt);
    GrowAndTurn(Inner, InnerScaleSpeed, InnerRotateSpeed, dt);
    Fade(Inner, InnerFadeSpeed, dt);
    GrowAndTurn(Outer, OuterScaleSpeed, OuterRotateSpeed, dt);
    Fade(Outer, OuterFadeSpeed, dt);
}

void Explosion_RingSphere::BuildFields()
{
    using T = Explosion_RingSphere;
    using namespace FieldText;
    // The fields are all floats with the same text converters, so a name and two accessors
    // describe each one.
    struct Row
    {
        const char* Name;
        float (T::*Get)() const;
        void (T::*Set)(float);
    };
    const Row rows[] = {
        {"RingScaleSpeed", &T::GetRingScaleSpeed, &T::SetRingScaleSpeed},
        {"RingFadeSpeed", &T::GetRingFadeSpeed, &T::SetRingFadeSpeed},
        {"InnerScaleSpeed", &T::GetInnerScaleSpeed, &T::SetInnerScaleSpeed},
        {"InnerFadeSpeed", &T::GetInnerFadeSpeed, &T::SetInnerFadeSpeed},
        {"InnerRotateSpeed", &T::GetInnerRotateSpeed, &T::SetInnerRotateSpeed},
        {"OuterScaleSpeed", &T::GetOuterScaleSpeed, &T::SetOuterScaleSpeed},
        {"OuterFadeSpeed", &T::GetOuterFadeSpeed, &T::SetOuterFadeSpeed},
        {"OuterRotateSpeed", &T::GetOuterRotateSpeed, &T::SetOuterRotateSpeed},
        {"DestroyTime", &T::GetDestroyTime, &T::SetDestroyTime},
    };
    // Fields are added in table order, so moving a row changes the order of the fields.
    for (const Row& row : rows)
        AddField(MakeFieldDescriptor<T>(row.Name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                        row.Get, row.Set));
}
