/*
 * Keeps the velocity asked for apart from the one the body has, so a slow can be recomputed or
 * lifted without losing the original speed. Init resolves the object's parts into handles, and the
 * other methods fetch through them at each use, so a part destroyed later only turns its step into
 * nothing.
 */
#include "game/rules/GenericStatsChange.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/rules/GenericHealth.h"

REGISTER_COMPONENT(GenericStatsChange);

namespace
{
// A body-named object without a transform or a parent has no main object.
GameObject* ChooseMainObject(GameObject* own, const std::string& mainObjectName)
{
    if (mainObjectName.empty())
        return own;
    if (own->Name != "CBody" && own->Name != "Body")
        return nullptr;
    const Transform* transform = own->GetTransform();
    const Transform* parent = transform ? transform->GetParent() : nullptr;
    return parent ? parent->GetOwner() : nullptr;
}
} // namespace

void GenericStatsChange::Init()
{
    // Cleared before the owner check, so an early return leaves no handle from a previous Init.
    Main = GameObjectHandle();
    BodyHandle = CompHandle<RigidBody>();
    HealthHandle = CompHandle<CustomComponent>();
    EffectsHandle = CompHandle<CustomComponent>();
    Burning = false;
    GameObject* own = GetOwner();
    if (!own)
        return;
    if (GameObject* main = ChooseMainObject(own, MainObjectName))
    {
        Main = GameObjectHandle(main);
        BodyHandle = CompHandle<RigidBody>(static_cast<RigidBody*>(main->GetEngineComponent(SystemIndex::RigidBody)));
    }
    HealthHandle = CompHandle<CustomComponent>(own->Get<GenericHealth>());
    EffectsHandle = CompHandle<CustomComponent>(own->Get<GenericEffectStatus>());
}

void GenericStatsChange::Update(float dt)
{
    if (!Burning)
        return;
    // DamagePerSecond is read afresh each frame: 8 per second at a dt of 0.25 takes 2.
    const GenericEffectStatus* effects = Effects();
    GenericHealth* health = Health();
    if (effects && health)
        health->ApplyDamage(effects->Burn.DamagePerSecond * dt);
}

void GenericStatsChange::SetVelocity(const Vec3& v)
{
    // Kept unscaled: with z 10 and slows of 30 and 20 percent the body gets 5, and RestoreVelocity
    // can still give back 10.
    StoredVelocity = v;
    const GenericEffectStatus* effects = Effects();
    // Without a status the velocity still reaches the body: an actor with no effects must move.
    if (effects && (effects->ActiveEffects & EffectBit(StatusEffectKind::Slow)))
        ApplySlow(effects->SumSlows());
    else
        SetBodyVelocity(v);
}

void GenericStatsChange::ApplySlow(float percent)
{
    // Starts from the stored velocity, so repeated calls do not compound. 25 percent gives a
    // factor of 0.75; above 100 the factor turns negative and reverses the body.
    SetBodyVelocity(StoredVelocity * ((100.0f - percent) * 0.01f));
}

void GenericStatsChange::Halt()
{
    // Zeroed as well, so RestoreVelocity brings back only what SetVelocity stores after this call.
    StoredVelocity = Vec3();
    SetBodyVelocity(Vec3());
}

void GenericStatsChange::RestoreVelocity()
{
    SetBodyVelocity(StoredVelocity);
}

GenericHealth* GenericStatsChange::Health() const
{
    return static_cast<GenericHealth*>(HealthHandle.Get());
}

GenericEffectStatus* GenericStatsChange::Effects() const
{
    return static_cast<GenericEffectStatus*>(EffectsHandle.Get());
}

void GenericStatsChange::SetBodyVelocity(const Vec3& v)
{
    if (RigidBody* body = BodyHandle.Get())
        body->Velocity = v;
}

void GenericStatsChange::BuildFields()
{
    using T = GenericStatsChange;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("Main Object Name", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetMainObjectName, &T::SetMainObjectName));
}
