/*
 * Runs a repeating timed cycle that switches a collider, a laser renderer and a warning renderer.
 * Init looks up the three and must run before Update, which passes through one start phase and
 * then alternates between on and off phases, picked by Begun and LasersOn. Blink serves the start
 * and off phases, and both clear BlinkTimer and hide the signal when they end, so the next warning
 * starts from dark. Collisions are handled apart from this cycle, in OnCollisionEnter.
 */
#include "game/levels/traps/TimedColliderActivator.h"

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/GenericHealth.h"

REGISTER_COMPONENT(TimedColliderActivator);

namespace
{
// A missing owner, child or renderer gives an empty handle, which Show and Blink skip.
CompHandle<Renderer> ChildRenderer(Transform* own, const char* name)
{
    Transform* found = own ? Engine::Instance()->Transforms.FindInSubtree(own, name) : nullptr;
    GameObject* object = found ? found->GetOwner() : nullptr;
    return CompHandle<Renderer>(object ? object->GetRenderer() : nullptr);
}

bool Hurts(int32_t layer)
{
    return layer == 0 || layer == 3 || layer == 7 || layer == 12 || layer == 14;
}
} // namespace

void TimedColliderActivator::Show(const CompHandle<Renderer>& renderer, bool on)
{
    if (Renderer* r = renderer.Get())
        r->SetActive(on);
}

void TimedColliderActivator::Init()
{
    GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    Collider = CompHandle<Collision3D>(owner ? owner->GetCollision3D() : nullptr);
    Signal = ChildRenderer(own, "signal");
    Lasers = ChildRenderer(own, "lasers");
    Show(Lasers, false);
    Show(Signal, false);
}

void TimedColliderActivator::Blink(float dt)
{
    BlinkTimer += dt;
    if (BlinkTimer < SignalInterval)
        return;
    if (Renderer* signal = Signal.Get())
        signal->SetActive(!signal->IsActive());
    // Reset to zero rather than reduced by the interval, so the excess of a long frame is dropped
    // and one call flips the light at most once. At 0.1 a full on-off cycle takes at least 0.2
    // seconds.
    BlinkTimer = 0.0f;
}

void TimedColliderActivator::Update(float dt)
{
    if (!Begun)
    {
        StartTimer += dt;
        // With the defaults the time left starts below 0.7 (the delay is 0.5), so the blink timer
        // runs through the whole start delay.
        if (StartDelay - StartTimer <= SignalTime)
            Blink(dt);
        if (StartTimer >= StartDelay)
        {
            Begun = true;
            LasersOn = true;
            // Blink may have just lit the signal in this same frame, so it is hidden after that
            // call.
            Show(Signal, false);
            BlinkTimer = 0.0f;
            Show(Lasers, true);
        }
        return;
    }
    if (LasersOn)
    {
        ActiveTimer += dt;
        if (ActiveTimer >= ActiveDuration)
        {
            LasersOn = false;
            if (Collision3D* collider = Collider.Get())
                collider->SetActive(false);
            Show(Lasers, false);
            ActiveTimer = 0.0f;
        }
        return;
    }
    InactiveTimer += dt;
    // With the defaults, blinking starts 0.3 seconds into the off phase, when 1.0 - 0.3 = 0.7
    // seconds are left.
    if (InactiveDuration - InactiveTimer <= SignalTime)
        Blink(dt);
    if (InactiveTimer >= InactiveDuration)
    {
        LasersOn = true;
        if (Collision3D* collider = Collider.Get())
            collider->SetActive(true);
        Show(Lasers, true);
        InactiveTimer = 0.0f;
        Show(Signal, false);
        BlinkTimer = 0.0f;
    }
}

void TimedColliderActivator::OnCollisionEnter(Collision3D* other)
{
    if (!other || !Hurts(other->MaskLayer))
        return;
    GameObject* victim = other->GetOwner();
    // One point for each entry, not for each frame of contact; objects without GenericHealth are
    // left alone.
    if (GenericHealth* health = victim ? victim->Get<GenericHealth>() : nullptr)
        health->ApplyDamage(1.0f);
}

void TimedColliderActivator::BuildFields()
{
    using namespace FieldText;
    using T = TimedColliderActivator;
    AddField(MakeFieldDescriptor<T>("StartDelay", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetStartDelay, &T::SetStartDelay));
    AddField(MakeFieldDescriptor<T>("ActiveDuration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetActiveDuration, &T::SetActiveDuration));
    AddField(MakeFieldDescriptor<T>("InactiveDuration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetInactiveDuration, &T::SetInactiveDuration));
    AddField(MakeFieldDescriptor<T>("SignalTime", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSignalTime, &T::SetSignalTime));
    AddField(MakeFieldDescriptor<T>("SignalInterval", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSignalInterval, &T::SetSignalInterval));
}
