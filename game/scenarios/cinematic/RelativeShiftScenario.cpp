/*
 * Places a mover relative to a target in a single update and then ends. Update resolves both
 * objects by name at that moment, and Shift does the work in a fixed order: face, scale the
 * angles, move, add the extra turn. World matrices are refreshed between the steps because later
 * steps read what earlier ones wrote.
 */
#include "game/scenarios/cinematic/RelativeShiftScenario.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/base/math/Quaternion.h"

REGISTER_COMPONENT(RelativeShiftScenario);

void RelativeShiftScenario::Update(float)
{
    if (!IsTriggered)
        return;
    const GameObject* target = TargetObject.empty() ? nullptr : FindGameObjectHandle(TargetObject).Get();
    // Without a target the mover is not even looked up. An empty MoveObject means the owner, while
    // a name that finds nothing gives null and no move.
    const GameObject* mover = !target ? nullptr : MoveObject.empty() ? GetOwner() : FindGameObjectHandle(MoveObject).Get();
    Transform* targetTransform = target ? target->GetTransform() : nullptr;
    Transform* moverTransform = mover ? mover->GetTransform() : nullptr;
    if (targetTransform && moverTransform)
        Shift(*moverTransform, *targetTransform);
    EndScenario();
}

void RelativeShiftScenario::Shift(Transform& mover, Transform& target) const
{
    TransformSystem* transforms = TransformSystem::Instance();
    // The world position is read from the matrix, so the matrix must be current first. The copy in
    // t is taken before the mover changes.
    transforms->UpdateWorldMatrixNow(&target);
    const Vec3 t = target.GetWorldPosition();
    if (FaceTarget)
    {
        transforms->UpdateWorldMatrixNow(&mover);
        // The target's own up: its local rotation's y axis.
        mover.LookAtTransform(target, QuaternionUp(target.Rotation));
        // Scales the angles that facing produced, so a zero drops an axis: (10, 90, 5) times (0,
        // 1, 0) leaves (0, 90, 0), a turn about y alone.
        const Vec3 e = mover.GetEulerDegrees();
        mover.SetEulerDegreesVec(Vec3(e.x * RotationMultiplier.x, e.y * RotationMultiplier.y, e.z * RotationMultiplier.z));
    }
    transforms->UpdateWorldMatrixNow(&mover);
    if (MoveToTarget)
    {
        Vec3 p = t;
        if (PositionOffset.x != 0.0f)
            p += target.GetWorldRight() * PositionOffset.x;
        if (PositionOffset.y != 0.0f)
            p += target.GetWorldUp() * PositionOffset.y;
        if (PositionOffset.z != 0.0f)
            p += target.GetWorldForward() * PositionOffset.z;
        // The multiplier scales the finished world point, not just the offset. With the target at
        // x 10, its right along world x, an offset of 2 and a multiplier of 0.5, the mover lands
        // at x 6.
        p = Vec3(p.x * PositionMultiplier.x, p.y * PositionMultiplier.y, p.z * PositionMultiplier.z);
        mover.SetWorldPosition(p);
        transforms->UpdateWorldMatrixNow(&mover);
    }
    // Added after the multiplier and so not scaled by it: y 90 times 0.5 plus 10 gives 55. It
    // applies even when the mover neither faces nor moves.
    if (MoveRotationOffset.x != 0.0f || MoveRotationOffset.y != 0.0f || MoveRotationOffset.z != 0.0f)
        mover.SetEulerDegreesVec(mover.GetEulerDegrees() + MoveRotationOffset);
}

void RelativeShiftScenario::BuildFields()
{
    using C = RelativeShiftScenario;
    AddIsTriggeredField();
    AddTextField("MoveObject", &C::GetMoveObject, &C::SetMoveObject);
    AddTextField("TargetObject", &C::GetTargetObject, &C::SetTargetObject);
    AddVec3Field("PositionOffset", &C::GetPositionOffset, &C::SetPositionOffset);
    AddVec3Field("PositionMultiplier", &C::GetPositionMultiplier, &C::SetPositionMultiplier);
    AddVec3Field("MoveRotationOffset", &C::GetMoveRotationOffset, &C::SetMoveRotationOffset);
    AddVec3Field("RotationMultiplier", &C::GetRotationMultiplier, &C::SetRotationMultiplier);
    AddBoolField("MoveToTarget", &C::GetMoveToTarget, &C::SetMoveToTarget);
    AddBoolField("FaceTarget", &C::GetFaceTarget, &C::SetFaceTarget);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
