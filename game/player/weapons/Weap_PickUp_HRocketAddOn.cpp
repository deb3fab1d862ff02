/*
 * Keeps a reload timer of its own beside the gun's and switches the rocket model's Renderer to
 * match. Init copies the gun's CoolDown, so a later change of that value does not reach this
 * timer.
 */
#include "game/player/weapons/Weap_PickUp_HRocketAddOn.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "game/player/weapons/Weap_PickUp.h"

REGISTER_COMPONENT(Weap_PickUp_HRocketAddOn);

void Weap_PickUp_HRocketAddOn::Init()
{
    const GameObject* owner = GetOwner();
    const Weap_PickUp* gun = owner ? owner->Get<Weap_PickUp>() : nullptr;
    Gun = CompHandle<CustomComponent>(gun);
    const Transform* model = owner ? owner->GetTransform()->FindChild("sharkrocketmodel") : nullptr;
    RocketModel = CompHandle<Renderer>(model ? model->GetOwner()->GetRenderer() : nullptr);
    ReloadTime = gun ? gun->CoolDown : 0.0f;
    ReloadTimer = 0.0f;
}

void Weap_PickUp_HRocketAddOn::Update(float dt)
{
    if (ReloadTimer < ReloadTime)
    {
        ReloadTimer += dt;
        // Leaving here delays the model by one update: with a reload of 0.5 and steps of 0.25, two
        // updates count and the third shows it.
        return;
    }
    if (Renderer* model = RocketModel.Get(); model && !model->Active)
        model->Active = 1;
}

void Weap_PickUp_HRocketAddOn::OnCollisionEnter(Collision3D* other)
{
    (void)other;
    if (ReloadTimer < ReloadTime)
        return;
    if (Renderer* model = RocketModel.Get())
        model->Active = 0;
    ReloadTimer = 0.0f;
}
