/*
 * Moves one spawned laser repeatedly from this object to the distance of its first child. Init
 * creates the laser, measures the sweep and sets the orientation; Update waits out the delay, then
 * advances the laser and sends it back through PutLaserAtStart. The laser is reused for each
 * sweep, not spawned again.
 */
#include "game/enemies/hazards/EH_LaserGround.h"

#include "engine/base/math/Quaternion.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"

REGISTER_COMPONENT(EH_LaserGround);

void EH_LaserGround::Init()
{
    Timer = 0.0f;
    const GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    const GameObject* laser = PrefabCache::InstantiateByHash(LaserPrefab);
    Laser = CompHandle<Transform>(laser ? laser->GetTransform() : nullptr);
    Transform* end = own ? own->GetChild(0) : nullptr;
    // Both matrices are refreshed before the distance is measured, the parent first because the
    // child's world matrix builds on it. Otherwise stale positions could fix a wrong sweep length.
    if (TransformSystem* transforms = TransformSystem::Instance(); transforms && own)
    {
        transforms->UpdateWorldMatrixNow(own);
        if (end)
            transforms->UpdateWorldMatrixNow(end);
    }
    // Kept squared to avoid a root on each update: a child 3 units away gives 9. Without a child
    // it is 0, and the laser is sent back on each moving update.
    SweepLengthSquared = end ? DistanceSquared(end->GetWorldPosition(), own->GetWorldPosition()) : 0.0f;
    PutLaserAtStart();
    if (Transform* beam = Laser.Get(); beam && own)
    {
        // The order matters: SetRotation replaces the whole orientation, so the quarter turn has
        // to come after it.
        beam->SetRotation(QuaternionFromAxes(own->GetWorldRight(), own->GetWorldUp(), own->GetWorldForward()));
        beam->RotateDegrees(-90.0f, 0.0f, 0.0f);
    }
}

void EH_LaserGround::Update(float dt)
{
    // Timer is not reset after a sweep, so the delay precedes the first one alone. The test is
    // inclusive: with a Delay of 0 the first update still just counts time and the second one
    // moves.
    if (Timer <= Delay)
    {
        Timer += dt;
        return;
    }
    Transform* laser = Laser.Get();
    const Transform* own = Own.Get();
    if (!laser || !own)
        return;
    // At a Speed of 5 and a dt of 0.02 this moves the laser 0.1 units.
    laser->TranslateLocal(0.0f, -Speed * dt, 0.0f);
    if (DistanceSquared(laser->GetWorldPosition(), own->GetWorldPosition()) >= SweepLengthSquared)
        PutLaserAtStart();
}

void EH_LaserGround::PutLaserAtStart() const
{
    Transform* laser = Laser.Get();
    const Transform* own = Own.Get();
    // Position alone is set, so the orientation given in Init lasts through all sweeps.
    if (laser && own)
        laser->SetWorldPosition(own->GetWorldPosition());
}

void EH_LaserGround::BuildFields()
{
    using T = EH_LaserGround;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("LaserPrefab", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefFromText<T>, &T::GetLaserPrefab, &T::SetLaserPrefab));
    AddField(MakeFieldDescriptor<T>("Speed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSpeed, &T::SetSpeed));
    AddField(MakeFieldDescriptor<T>("Delay", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetDelay, &T::SetDelay));
}
