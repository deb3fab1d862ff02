/*
 * Switches a shield between up and down, using the collider's Active flag as the state instead of
 * a separate variable. A hit clears the flag, which lets Update run the regeneration clock until
 * it sets the flag again.
 */
#include "game/player/weapons/DefenseShield.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(DefenseShield);

void DefenseShield::Init()
{
    const GameObject* owner = GetOwner();
    RendererHandle = CompHandle<Renderer>(owner ? owner->GetRenderer() : nullptr);
    ColliderHandle = CompHandle<Collision3D>(owner ? owner->GetCollision3D() : nullptr);
}

void DefenseShield::Update(float dt)
{
    // Without a collider there is no state to read, so nothing regenerates.
    Collision3D* collider = ColliderHandle.Get();
    if (!collider || collider->Active)
        return;
    RegenTimer += dt;
    if (RegenTimer < RegenCD)
        return;
    // Cleared on recovery so that the next knock-out waits the full RegenCD; the clock stands
    // still while the shield is up.
    RegenTimer = 0.0f;
    collider->Active = 1;
    if (Renderer* renderer = RendererHandle.Get())
        renderer->Active = 1;
}

void DefenseShield::OnCollisionEnter(Collision3D* other)
{
    if (!other || other->MaskLayer != AttackLayer)
        return;
    // Turning the collider off is what starts the regeneration in Update; the renderer merely
    // follows it.
    if (Collision3D* collider = ColliderHandle.Get())
        collider->Active = 0;
    if (Renderer* renderer = RendererHandle.Get())
        renderer->Active = 0;
}

void DefenseShield::BuildFields()
{
    using T = DefenseShield;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("RegenCD", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetRegenCD, &T::SetRegenCD));
    AddField(MakeFieldDescriptor<T>("RotateSpeed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetRotateSpeed, &T::SetRotateSpeed));
}
