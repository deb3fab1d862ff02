/*
 * Each update brings the aim point into the turning Transform's own space and takes both yaw and
 * pitch from that one local point, so the pitch is not affected by the yaw just made. TurnStep
 * limits an angle to rate x dt and tells whether it arrived, and the lock needs every enabled axis
 * to arrive in the same frame. A hold timer then carries IsLockedOn over short losses of aim. Init
 * has to fill Turning first, as nothing turns without it.
 */
#include "game/presentation/LockOntoTarget.h"

#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/base/math/Matrix4.h"

#include <cmath>

REGISTER_COMPONENT(LockOntoTarget);

void LockOntoTarget::Init()
{
    IsLockedOn = false;
    LockHoldTime = 0.0f;
    HoldTime = DefaultHoldTime;
    const GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    Turning = CompHandle<Transform>(own);
    TurnObjAudio = CompHandle<Audio>();
    if (!own || TurnObj.empty())
        return;
    const Transform* turnObj = Engine::Instance()->Transforms.FindInSubtree(own, TurnObj.c_str());
    const GameObject* turnOwner = turnObj ? turnObj->GetOwner() : nullptr;
    if (turnOwner)
        TurnObjAudio = CompHandle<Audio>(turnOwner->GetAudio());
}

void LockOntoTarget::Update(float dt)
{
    // A freed slot not yet reused still resolves, to the dead Transform: that target is gone too.
    const Transform* target = Target.Get();
    if (!target || !target->Alive)
    {
        // The lock drops at once here, without waiting for the hold time to run out.
        IsLockedOn = false;
        return;
    }
    Transform* turning = Turning.Get();
    if (!turning || !turning->Alive)
        return;
    Matrix4 inverse;
    if (!Matrix4Inverse(turning->GetWorldMatrix(), inverse))
        return;
    const Vec3 aim = target->GetWorldPosition() + Offset + Vec3(0.0f, AimRaise, 0.0f);
    const Vec3 local = Matrix4TransformPoint(inverse, aim);

    // With both axes switched off this stays true, so a living target counts as aimed at without a
    // turn.
    bool reached = true;
    if (AxisFlags & YBit)
    {
        float yaw = 0.0f;
        reached = TurnStep(local.x, local.z, TurnSpeedYAxis, dt, yaw);
        turning->RotateRadians(0.0f, yaw, 0.0f);
    }
    if (AxisFlags & XBit)
    {
        float pitch = 0.0f;
        const bool pitched = TurnStep(local.y, local.z, TurnSpeedXAxis, dt, pitch);
        reached = reached && pitched;
        // A positive turn about x tips the forward axis down, so an aim above needs a negative one.
        turning->RotateRadians(-pitch, 0.0f, 0.0f);
    }

    // With HoldTime 0.2 and dt 0.0625 an aimed frame leaves 0.1375 on the timer. Three missed
    // frames then find 0.1375, 0.075 and 0.0125 and keep the lock; the fourth finds -0.05 and
    // clears it.
    if (reached)
    {
        LockHoldTime = HoldTime;
        IsLockedOn = true;
    }
    else if (LockHoldTime <= 0.0f)
        IsLockedOn = false;
    LockHoldTime -= dt;
}

bool LockOntoTarget::TurnStep(float side, float forward, float rate, float dt, float& angle)
{
    // At rate 1 and dt 0.02 the limit is 0.02: an angle of 0.785 turns 0.02 and reports false, one
    // of 0.01 turns fully and reports true.
    const float limit = rate * dt;
    // Level with or behind the object the angle counts as the whole rate, so the step is full.
    const float a = forward > 0.0f ? std::atan2(side, forward) : rate;
    if (std::fabs(a) >= limit)
    {
        // A side of exactly 0 turns the positive way, so an aim straight behind still gets a
        // direction.
        angle = side >= 0.0f ? limit : -limit;
        return false;
    }
    angle = a;
    return true;
}

void LockOntoTarget::SetTarget(const GameObjectHandle& object)
{
    const GameObject* live = object.Get();
    const Transform* transform = live ? live->GetTransform() : nullptr;
    if (transform)
        Target = CompHandle<Transform>(transform);
}

void LockOntoTarget::BuildFields()
{
    using namespace FieldText;
    using L = LockOntoTarget;
    // The two Bool fields work on bits of AxisFlags: the default 3 has both on, and switching this
    // one off leaves 3 & ~2 = 1, yaw alone.
    AddField(MakeFieldDescriptor<L>("RotateXAxis", FieldKind::Bool, &BoolToText<L>, &BoolFromText<L>,
                                    &L::GetRotateXAxis, &L::SetRotateXAxis));
    AddField(MakeFieldDescriptor<L>("TurnSpeedXAxis", FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>,
                                    &L::GetTurnSpeedXAxis, &L::SetTurnSpeedXAxis));
    AddField(MakeFieldDescriptor<L>("RotateYAxis", FieldKind::Bool, &BoolToText<L>, &BoolFromText<L>,
                                    &L::GetRotateYAxis, &L::SetRotateYAxis));
    AddField(MakeFieldDescriptor<L>("TurnSpeedYAxis", FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>,
                                    &L::GetTurnSpeedYAxis, &L::SetTurnSpeedYAxis));
    AddField(MakeFieldDescriptor<L>("TurnObj", FieldKind::Plain, &StringToText<L>, &StringFromText<L>, &L::GetTurnObj,
                                    &L::SetTurnObj));
    AddField(MakeFieldDescriptor<L>("Offset", FieldKind::Vec3, &Vec3ToText<L>, &Vec3RefFromText<L>, &L::GetOffset,
                                    &L::SetOffset));
}
