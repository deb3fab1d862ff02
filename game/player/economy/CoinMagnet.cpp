/*
 * Pulls a coin toward the tank once a player collider has entered the magnet's trigger.
 * OnCollisionEnter stores the target, and Update then moves the parent transform found by Init.
 */
#include "game/player/economy/CoinMagnet.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(CoinMagnet);

namespace
{
constexpr int32_t PlayerLayer = 3;
}

void CoinMagnet::Init()
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Coin = CompHandle<Transform>(own ? own->GetParent() : nullptr);
}

void CoinMagnet::Update(float dt)
{
    if (!Armed)
        return;
    Transform* coin = Coin.Get();
    const Transform* target = Target.Get();
    // A freed slot that is not reused yet still resolves, to the dead record.
    if (!coin || !target || !coin->Alive || !target->Alive)
        return;
    const Vec3 a = coin->GetWorldPosition();
    const Vec3 d = target->GetWorldPosition() - a;
    const float n = Vec3Length(d);
    // Guards the division below when the two coincide; written this way round, it also stops on a
    // NaN distance.
    if (!(n > 0.0f))
        return;
    // The step does not depend on the distance: Speed 10 with dt 0.02 moves the coin 0.2 units.
    coin->SetWorldPosition(a + d / n * (Speed * dt));
}

void CoinMagnet::OnCollisionEnter(Collision3D* other)
{
    if (!other || other->MaskLayer != PlayerLayer)
        return;
    const GameObject* object = other->GetOwner();
    const Transform* transform = object ? object->GetTransform() : nullptr;
    if (!transform)
        return;
    // Nothing here disarms the magnet, so the pull goes on after the collider leaves.
    Armed = true;
    Target = CompHandle<Transform>(transform);
}

void CoinMagnet::BuildFields()
{
    using T = CoinMagnet;
    AddField(MakeFieldDescriptor<T>("Speed", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetSpeed, &T::SetSpeed));
}
