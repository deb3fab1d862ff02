/*
 * Start settles each channel once, deciding whether it changes and adding the offset, and Update
 * then blends the target from start to end values as ShiftTimer grows. Both look the target up
 * afresh through ResolveTarget and write through Apply, which leaves alone the channels that
 * States does not report as applying. A run with nothing to apply or with a negative duration
 * finishes inside Start; otherwise Update finishes it.
 */
#include "game/scenarios/cinematic/TransformScenario.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"

REGISTER_COMPONENT(TransformScenario);

namespace
{
// NaN compares unequal, so a NaN component counts as a change.
bool Differs(const Vec3& a, const Vec3& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }

// Indexes into States, whose packed value is stored through "InternalStates"; renumbering them
// would make a saved scene's states count for the wrong channel.
constexpr int PositionChannel = 1, RotationChannel = 2, ScaleChannel = 3;
} // namespace

// The found flag tells a missing object, which ends the scenario, from an object without a
// Transform, for which the time still runs but nothing is written.
Transform* TransformScenario::ResolveTarget(bool& found) const
{
    const GameObject* object = TargetName.empty() ? GetOwner() : FindGameObjectHandle(TargetName).Get();
    found = object != nullptr;
    return object ? object->GetTransform() : nullptr;
}

void TransformScenario::Start()
{
    bool found = false;
    Transform* target = ResolveTarget(found);
    if (!found)
    {
        EndScenario();
        return;
    }
    struct Channel
    {
        int Index;
        Vec3* From;
        Vec3* To;
        Vec3 Current;
    };
    const Vec3 none;
    // The current rotation is turned from radians into degrees, the unit of StartRotate and
    // EndRotate, so that the offset sum below adds like to like.
    Channel channels[] = {
        {PositionChannel, &StartPosition, &EndPosition, target ? target->Position : none},
        {RotationChannel, &StartRotate, &EndRotate, target ? QuaternionToEuler(target->Rotation) * 57.29578f : none},
        {ScaleChannel, &StartScale, &EndScale, target ? target->Scale : none},
    };
    for (Channel& c : channels)
    {
        if (States.Get(c.Index) != ChannelState::Undecided)
            continue;
        // With IsOffset, a target at (1, 2, 3), a start of (0, 0, 0) and an end of (0, 5, 0) give
        // a move from (1, 2, 3) to (1, 7, 3).
        States.Set(c.Index, Differs(*c.From, *c.To) ? ChannelState::Changing : ChannelState::Unchanged);
        if (States.IsOffset())
        {
            *c.From += c.Current;
            *c.To += c.Current;
        }
    }
    if (!States.Applies(PositionChannel) && !States.Applies(RotationChannel) && !States.Applies(ScaleChannel))
    {
        if (ShiftDuration > 0.0f)
            ShiftTimer = ShiftDuration;
        EndScenario();
        return;
    }
    // A duration of exactly 0 is not caught here: the next Update finds the time used up and
    // applies the end values.
    if (ShiftDuration < 0.0f)
    {
        if (target)
            Apply(*target, 1.0f);
        EndScenario();
    }
}

void TransformScenario::Apply(Transform& target, float f) const
{
    // At 1 the end values are written as they are, so the target lands on them without rounding
    // from the blend.
    const bool end = f >= 1.0f;
    if (States.Applies(PositionChannel))
        target.SetPosition(end ? EndPosition : Vec3Lerp(StartPosition, EndPosition, f));
    if (States.Applies(RotationChannel))
        target.SetEulerDegreesVec(end ? EndRotate : Vec3Lerp(StartRotate, EndRotate, f));
    if (States.Applies(ScaleChannel))
        target.SetScale(end ? EndScale : Vec3Lerp(StartScale, EndScale, f));
}

void TransformScenario::Update(float dt)
{
    if (!IsTriggered)
        return;
    bool found = false;
    Transform* target = ResolveTarget(found);
    if (!found)
    {
        EndScenario();
        return;
    }
    // With a duration of 2, a timer of 0.5 and a dt of 0.1, the timer becomes 0.6 and the blend
    // 0.3. The timer is not reset in Start, so a stored value resumes partway.
    ShiftTimer += dt;
    if (ShiftDuration > ShiftTimer)
    {
        if (target)
            Apply(*target, ShiftTimer / ShiftDuration);
        return;
    }
    ShiftTimer = ShiftDuration;
    if (target)
        Apply(*target, 1.0f);
    EndScenario();
}

void TransformScenario::BuildFields()
{
    using C = TransformScenario;
    AddIsTriggeredField();
    AddFloatField("ShiftDuration", &C::GetShiftDuration, &C::SetShiftDuration);
    AddFloatField("ShiftTimer", &C::GetShiftTimer, &C::SetShiftTimer);
    AddBoolField("IsOffset", &C::GetIsOffset, &C::SetIsOffset);
    AddVec3Field("StartPosition", &C::GetStartPosition, &C::SetStartPosition);
    AddVec3Field("StartRotate", &C::GetStartRotate, &C::SetStartRotate);
    AddVec3Field("StartScale", &C::GetStartScale, &C::SetStartScale);
    AddVec3Field("EndPosition", &C::GetEndPosition, &C::SetEndPosition);
    AddVec3Field("EndRotate", &C::GetEndRotate, &C::SetEndRotate);
    AddVec3Field("EndScale", &C::GetEndScale, &C::SetEndScale);
    AddIntField("InternalStates", &C::GetInternalStates, &C::SetInternalStates);
    AddTextField("TargetName", &C::GetTargetName, &C::SetTargetName);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
