/*
 * Plays a tank's end as a small state machine that goes from NotStarted through Running to
 * Finished. Begin makes the one-time changes and keeps a handle to the camera's shake component,
 * then Update advances two clocks, one pacing the small explosions and one ending the sequence.
 * Smoke and explosions are placed at the owner's position at the moment they spawn.
 */
#include "game/player/tank/TankDestruction.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "engine/platform/system/Random.h"
#include "game/rules/EnemyDeath.h"
#include "game/rules/PlayerEvents.h"
#include "game/presentation/CameraShake.h"
#include "game/rules/LevelEvent.h"

REGISTER_COMPONENT(TankDestruction);

namespace
{
// One scatter offset from the 15-bit game random draw: within +-radius x 0.333.
float ScatterDraw(float radius)
{
    // The draw is mapped from 0..32767 to -1..1 before scaling, so with a radius of 10 a draw of 0
    // gives -3.33 and 32767 gives 3.33.
    return (static_cast<float>(platform::GameRand()) / 32767.0f * 2.0f - 1.0f) * radius * 0.333f;
}
} // namespace

Vec3 TankDestruction::OwnerPosition() const
{
    const GameObject* owner = GetOwner();
    const Transform* transform = owner ? owner->GetTransform() : nullptr;
    return transform ? transform->GetWorldPosition() : Vec3();
}

void TankDestruction::ShakeCamera()
{
    // The cast relies on Begin, which fills the handle from Get<CameraShake>; with an empty handle
    // the explosion simply comes without a shake.
    if (auto* shake = static_cast<CameraShake*>(Shake.Get()))
        shake->Start(-1.0f);
}

void TankDestruction::Begin()
{
    if (DestructionState != NotStarted)
        return;
    DestructionState = Running;
    const GameObject* camera = FindGameObject("PlayerTankCam");
    Shake = CompHandle<CustomComponent>(camera ? camera->Get<CameraShake>() : nullptr);
    GameObject* owner = GetOwner();
    if (IsPlayer && owner)
    {
        owner->SetChildrenActive(false);
        owner->SetActive(false);
    }
    SpawnPrefabAt("smoke", OwnerPosition());
    // Set after the owner is switched off, so this component's own flag ends up on whatever that
    // did to it.
    Active = 1;
    if (CustomComponent* shake = Shake.Get())
        shake->Active = 1;
}

void TankDestruction::Update(float dt)
{
    if (DestructionState != Running)
        return;
    ExplosionTimer += dt;
    Elapsed += dt;
    if (ExplosionTimer >= ExplInterval)
    {
        // Restarting from zero drops the overshoot: at 0.1 s frames an interval of 0.25 fires
        // every 0.3 s, and one long frame yields one explosion. The timer starts at 0.25, so the
        // default interval fires on the first update, while an interval of 1 waits 0.75 s.
        ExplosionTimer = 0.0f;
        if (GameObject* explosion = PrefabCache::InstantiateByHash(SmallExplosion))
        {
            ShakeCamera();
            const float r1 = ScatterDraw(ObjRadius);
            const float r2 = ScatterDraw(ObjRadius);
            const float r3 = ScatterDraw(ObjRadius);
            const Vec3 tank = OwnerPosition();
            // With the default radius and lift the explosion sits between 1.67 and 8.33 above the
            // tank's origin.
            if (Transform* placed = explosion->GetTransform())
                placed->SetWorldPosition({tank.x + r1, tank.y + HeightLift + r2, tank.z + r3});
        }
    }
    if (Elapsed < AnimDuration)
        return;
    // A prefab that cannot be spawned costs only the shake; the events below are still sent.
    if (SpawnPrefabByHashAt(LargeExplosion, OwnerPosition()))
        ShakeCamera();
    Elapsed = 0.0f;
    if (IsPlayer)
        DispatchPlayerEvent(PLAYER_DEAD);
    if (!CompleteEventId.empty())
        QueueLevelEvent(LEVEL_EVENT_END, CompleteEventId);
    // Changed last, so a PLAYER_DEAD handler that calls Begin still finds Running and starts
    // nothing.
    DestructionState = Finished;
}

void TankDestruction::BuildFields()
{
    using T = TankDestruction;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("SmallExplosion", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetSmallExplosion, &T::SetSmallExplosion));
    AddField(MakeFieldDescriptor<T>("LargeExplosion", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetLargeExplosion, &T::SetLargeExplosion));
    AddField(MakeFieldDescriptor<T>("ObjRadius", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetObjRadius, &T::SetObjRadius));
    AddField(MakeFieldDescriptor<T>("IsPlayer", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>, &T::GetIsPlayer,
                                    &T::SetIsPlayer));
    AddField(MakeFieldDescriptor<T>("AnimDuration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetAnimDuration, &T::SetAnimDuration));
    AddField(MakeFieldDescriptor<T>("ExplInterval", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetExplInterval, &T::SetExplInterval));
    AddField(MakeFieldDescriptor<T>("CompleteEventId", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetCompleteEventId, &T::SetCompleteEventId));
}
