/*
 * Takes a drone through three phases: a glow grows, the glow shrinks, and the drone flies straight
 * ahead until its health runs out. Init fixes the heading and speed once from Target, so Target
 * must be written before Init runs; Update does no steering afterwards. GlowValue drives the first
 * two phases and is shown through SetGlowScale.
 */
#include "game/enemies/medbot/Enemy_Special_MedBot.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/EnemyDeath.h"
#include "game/enemies/boss/BossHeading.h"
#include "game/enemies/boss/BossParts.h"

#include <cmath>

REGISTER_COMPONENT(Enemy_Special_MedBot);

void Enemy_Special_MedBot::Init()
{
    GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    Glow = BossParts::TransformBelow(own, "SpawnGlow");
    Phase = MedBotPhase::GlowIn;
    if (own)
    {
        const Vec3 toTarget = Target - own->GetWorldPosition();
        Quaternion heading;
        if (HeadingAlong(toTarget, heading))
        {
            const float distance = Vec3Length(toTarget);
            // A target 45 units away with an ArriveTime of 5 gives 9 units a second; a time of 0
            // or less gives speed 0 instead of a division by zero.
            Speed = ArriveTime > 0.0f ? distance / ArriveTime : 0.0f;
            own->SetRotation(heading);
        }
        else
            Speed = 0.0f;
    }
    Health = CompHandle<CustomComponent>(owner ? owner->Get<GenericHealth>() : nullptr);
}

void Enemy_Special_MedBot::Update(float dt)
{
    switch (Phase)
    {
    case MedBotPhase::GlowIn:
        // From 0.01 at the default SpawnSpeed of 2 the glow takes about half a second to reach 1.
        GlowValue += SpawnSpeed * dt;
        SetGlowScale();
        if (GlowValue >= 1.0f)
        {
            // The descendants come on at the glow's peak, before it starts to shrink.
            if (GameObject* owner = GetOwner())
                owner->SetDescendantsActive(true);
            Phase = MedBotPhase::GlowOut;
        }
        break;
    case MedBotPhase::GlowOut:
        GlowValue -= SpawnSpeed * dt;
        SetGlowScale();
        // The last step may take the value below 0, but the glow object is switched off in the
        // same Update.
        if (GlowValue <= 0.0f)
        {
            if (const Transform* glow = Glow.Get())
                if (GameObject* glowObject = glow->GetOwner())
                    glowObject->SetActive(false);
            Phase = MedBotPhase::Flying;
        }
        break;
    case MedBotPhase::Flying:
    {
        Transform* own = Own.Get();
        // Init turned the drone's own z axis toward the target, so moving along it is enough;
        // nothing here stops it on arrival.
        if (own)
            own->TranslateLocal(0.0f, 0.0f, Speed * dt);
        const auto* health = static_cast<const GenericHealth*>(Health.Get());
        // Health is looked at only in flight, so damage taken during the glow counts from the
        // first flying frame. A drone without GenericHealth is not destroyed here.
        if (health && health->Health <= 0.0f)
        {
            // The explosion needs the drone's position, so it is spawned before the drone is
            // destroyed.
            if (own)
                SpawnPrefabByHashAt(DeathExplosion, own->GetWorldPosition());
            BossParts::DestroyObject(GetOwner());
        }
        break;
    }
    }
}

void Enemy_Special_MedBot::SetGlowScale()
{
    // Only y follows GlowValue; x and z keep their scale, so the glow stretches and flattens.
    if (Transform* glow = Glow.Get())
        glow->SetScale(Vec3{glow->Scale.x, GlowValue, glow->Scale.z});
}

void Enemy_Special_MedBot::BuildFields()
{
    using namespace FieldText;
    using T = Enemy_Special_MedBot;
    AddField(MakeFieldDescriptor<T>("ArriveTime", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetArriveTime, &T::SetArriveTime));
    AddField(MakeFieldDescriptor<T>("HealAmt", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetHealAmt, &T::SetHealAmt));
    AddField(MakeFieldDescriptor<T>("DeathExplosion", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetDeathExplosion, &T::SetDeathExplosion));
    AddField(MakeFieldDescriptor<T>("SpawnSpeed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSpawnSpeed, &T::SetSpawnSpeed));
}
