/*
 * Moves an object's local x and y around a remembered rest position for a limited time. Start
 * records that position and arms the timers; each Update then either ends the shake through Stop
 * or lets PickTarget choose a new point when the interval has run out, moves toward it and counts
 * down. LastWritten links one update to the next, so movement by other code can be told apart from
 * the shake's own.
 */
#include "game/presentation/CameraShake.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/util/RandomHelpers.h"
#include "engine/core/components/Registration.h"
#include "engine/base/math/Vec2.h"

REGISTER_COMPONENT(CameraShake);

void CameraShake::Init()
{
    const GameObject* owner = GetOwner();
    TransformHandle = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
    Remaining = 0.0f;
    Decay = 0.0f;
    CurrentRadius = 0.0f;
    IntervalTimer = 0.0f;
    Shaking = false;
    RestPosition = LastWritten = Target = Velocity = Vec3();
    // This has to follow the resets above, which would otherwise wipe out the shake just started.
    if (AwakeShake)
        Start(-1.0f);
    if (!CameraShakeId.empty())
    {
        // The callback is bound to this object, so the subscription must not outlive it; OnDestroy
        // ends it.
        Subscription.Reset(MakeCallbackCell<CameraShake>(this, &CameraShake::OnLevelEventEnd));
        Subscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    }
}

void CameraShake::Start(float duration)
{
    if (!Active)
        return;
    if (duration != -1.0f)
        Duration = duration;
    const Transform* transform = TransformHandle.Get();
    // During a shake the current position is already displaced, so taking it as the rest position
    // would make the object drift with every restart.
    if (transform && !Shaking)
        RestPosition = transform->Position;
    CurrentRadius = Radius;
    Shaking = true;
    // Zero makes the next update pick a target at once.
    IntervalTimer = 0.0f;
    Remaining = Duration;
    // A shake of no length stops in its first update before any move, so its decay is never used;
    // 0 keeps the division by zero out.
    Decay = Duration > 0.0f ? Radius / Duration : 0.0f;
    // Without this, any movement since the previous shake would count as an outside move in the
    // first update and shift the rest position.
    if (transform)
        LastWritten = transform->Position;
}

void CameraShake::Update(float dt)
{
    if (!Shaking)
        return;
    Transform* transform = TransformHandle.Get();
    if (Remaining <= 0.0f)
    {
        Stop(transform);
        return;
    }
    if (IntervalTimer <= 0.0f)
    {
        // The timer is set afresh rather than added to, so a long frame picks one target and drops
        // the excess time.
        IntervalTimer = Interval;
        PickTarget(transform);
    }
    if (transform)
    {
        Vec3 p = transform->Position;
        // Another behaviour moved the object since our last write: the shake follows it.
        if (!NearlyEqual(p, LastWritten))
            RestPosition += p - LastWritten;
        if (Interval > 0.0f)
            p += Velocity * dt;
        else
        {
            // No interval to spread the move over: the object jumps onto each new target.
            p.x = Target.x;
            p.y = Target.y;
        }
        transform->Position = p;
        transform->Dirty = 1;
        LastWritten = p;
    }
    Remaining -= dt;
    IntervalTimer -= dt;
    // With a Radius of 1 and a Duration of 0.5 the decay is 2 per second, so after 0.25 seconds
    // the radius is 0.5.
    CurrentRadius -= Decay * dt;
}

void CameraShake::Stop(Transform* transform)
{
    Shaking = false;
    if (!transform)
        return;
    // Writing the saved position back, rather than undoing the steps, leaves no rounding error
    // behind.
    transform->Position = RestPosition;
    transform->Dirty = 1;
}

void CameraShake::PickTarget(const Transform* transform)
{
    const Vec2 direction = RandomUnitVec2();
    // Around a rest position of (2, 3), a radius of 0.5 and direction (0, 1) give the target (2,
    // 3.5).
    Target.x = RestPosition.x + CurrentRadius * direction.x;
    Target.y = RestPosition.y + CurrentRadius * direction.y;
    if (!transform || !(Interval > 0.0f))
    {
        Velocity = Vec3();
        return;
    }
    const Vec3& p = transform->Position;
    // The speed covers the gap in one interval: 0.3 units in 0.03 seconds is 10 units per second.
    Velocity = Vec3((Target.x - p.x) / Interval, (Target.y - p.y) / Interval, 0.0f);
}

void CameraShake::OnLevelEventEnd(const EventType& event)
{
    if (!Active)
        return;
    const std::string* name = LevelEventName(event);
    if (name && *name == CameraShakeId)
        Start(-1.0f);
}

void CameraShake::OnDestroy()
{
    Subscription.Unsubscribe();
    Subscription.Reset(nullptr);
}

void CameraShake::BuildFields()
{
    using namespace FieldText;
    using C = CameraShake;
    AddField(MakeFieldDescriptor<C>("Duration", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetDuration, &C::SetDuration));
    AddField(MakeFieldDescriptor<C>("Interval", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetInterval, &C::SetInterval));
    AddField(MakeFieldDescriptor<C>("Radius", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetRadius, &C::SetRadius));
    AddField(MakeFieldDescriptor<C>("AwakeShake", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>, &C::GetAwakeShake,
                                    &C::SetAwakeShake));
    AddField(MakeFieldDescriptor<C>("CameraShakeId", FieldKind::Plain, &StringToText<C>, &StringFromText<C>,
                                    &C::GetCameraShakeId, &C::SetCameraShakeId));
}
