/*
 * Eases a camera rig after the tank in world space and writes the result back as a local position;
 * Init must run first, since Update does nothing while either handle is empty.
 */
#include "game/player/tank/TankCameraIso.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(TankCameraIso);

void TankCameraIso::Init()
{
    const GameObject* tank = FindGameObject("TankPlayer");
    Target = CompHandle<Transform>(tank ? tank->GetTransform() : nullptr);
    const GameObject* owner = GetOwner();
    Own = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
}

void TankCameraIso::Update(float dt)
{
    const Transform* target = Target.Get();
    Transform* own = Own.Get();
    if (!target || !own)
        return;
    const Vec3 ownPosition = own->GetWorldPosition();
    const Vec3 d = target->GetWorldPosition() - ownPosition;
    // A gap of 10 at dt 0.016 closes by 0.64; a gap of about 1.41 or less snaps.
    const Vec3 world =
        Vec3LengthSquared(d) > SnapThreshold ? ownPosition + d * (dt * FollowRate) : target->GetWorldPosition();
    Matrix4 parentInverse = Matrix4Identity();
    own->GetParentWorldInverse(parentInverse);
    // Position is relative to the parent, so the world point goes through the parent's inverse
    // first.
    own->Position = Matrix4TransformPoint(parentInverse, world);
    own->Dirty = 1;
}
