/*
 * Runs a laser weapon as a cycle of idle, charging, firing and cooling. Init finds the tracers,
 * beams and sounds among the objects below the owner and gives the beams colliders, switched off.
 * A contact raises FireRequest; Update advances LaserCycle by one step and then clears the
 * request, so holding the beam takes a new contact before each update. The helpers skip handles
 * that do not resolve, so a prefab may lack some of these parts.
 */
#include "game/player/weapons/WeapSHLaser.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"

REGISTER_COMPONENT(WeapSHLaser);

namespace
{
constexpr const char* TracerNames[2] = {"LaserTracer11", "LaserTracer12"};
constexpr const char* BeamNames[2] = {"LaserFire11", "LaserFire12"};

GameObject* ObjectBelow(const GameObject* owner, const std::string& name)
{
    // The name is tested first because the sound object names are editable fields and may be
    // empty; an empty one yields no object.
    const Transform* found = owner && !name.empty() ? owner->GetTransform()->FindChild(name.c_str()) : nullptr;
    return found ? found->GetOwner() : nullptr;
}

CompHandle<Audio> AudioOf(const GameObject* object)
{
    return CompHandle<Audio>(object ? object->GetAudio() : nullptr);
}
} // namespace

void WeapSHLaser::Init()
{
    State = LaserState::Idle;
    for (int i = 0; i < 2; ++i)
    {
        Tracers[i] = CompHandle<Renderer>(FindChild(TracerNames[i]));
        Beams[i] = CompHandle<Renderer>(FindChild(BeamNames[i]));
    }
    const GameObject* owner = GetOwner();
    for (int i = 0; i < 2; ++i)
    {
        GameObject* beam = ObjectBelow(owner, BeamNames[i]);
        if (!beam)
            continue;
        // A beam that brings its own collider keeps it: a second one cannot share the slot.
        Collision3D* collider = beam->GetCollision3D();
        // The new collider can still be null; the handle is then empty and that beam draws without
        // hitting anything.
        if (!collider)
            collider = static_cast<Collision3D*>(beam->AddComponent(Collision3D::ClassTypeId));
        if (collider && collider->MaskLayer != BeamLayer)
            collider->SetMaskLayer(BeamLayer);
        BeamColliders[i] = CompHandle<Collision3D>(collider);
    }
    // Comes after the loop, since it reaches the colliders through the handles just filled.
    SetBeamColliderActive(false);
    SetTracersVisible(true);
    FireRequest = false;
    SetBeamsVisible(false);
    FireAudio = AudioOf(ObjectBelow(owner, FireGOName));
    ChargeAudio = AudioOf(ObjectBelow(owner, ChargeGOName));
}

void WeapSHLaser::Update(float dt)
{
    // A request is needed to leave Idle, but the other states run on without one, so a charge once
    // begun always completes.
    if (!FireRequest && State == LaserState::Idle)
        return;
    LaserCycle(dt);
    // Cleared after the step, so LaserCycle sees a contact that arrived since the previous update.
    FireRequest = false;
}

void WeapSHLaser::OnCollisionEnter(Collision3D* other)
{
    (void)other;
    FireRequest = true;
}

bool WeapSHLaser::LaserCycle(float dt)
{
    switch (State)
    {
    case LaserState::Idle:
        SetTracersVisible(false);
        // Undoes the fade left by the last cooling; otherwise the next shot would start with dim
        // beams.
        ResetBeamAlpha(1.0f);
        SetBeamsVisible(false);
        CycleTimer = 0.0f;
        State = LaserState::Charging;
        return false;
    case LaserState::Charging:
        CycleTimer += dt;
        // Starting the sound again whenever it has ended keeps it going through a charge longer
        // than the clip.
        if (Audio* charge = ChargeAudio.Get(); charge && !charge->IsPlaying())
            charge->Play();
        // This step's dt is already counted: with a ChargeTime of 1.0 and a dt of 0.25, the fourth
        // charging update opens fire. The request is not consulted, so a brief trigger still gives
        // a shot.
        if (CycleTimer >= ChargeTime)
        {
            if (Audio* charge = ChargeAudio.Get())
                charge->Stop();
            if (Audio* fire = FireAudio.Get())
                fire->Play();
            State = LaserState::Firing;
            SetBeamsVisible(true);
            SetBeamColliderActive(true);
        }
        return false;
    case LaserState::Firing:
        if (!FireRequest)
        {
            // From here the timer counts down instead of up. The beam colliders stay on until the
            // first cooling step.
            CycleTimer = CoolDownTime;
            State = LaserState::Cooling;
        }
        return false;
    case LaserState::Cooling:
        SetBeamColliderActive(false);
        CycleTimer -= dt;
        // Alpha falls by one per second whatever CoolDownTime is: a cooling of 0.5 seconds takes
        // it from 1 to about 0.5.
        FadeBeams(-dt);
        if (CycleTimer <= 0.0f)
        {
            State = LaserState::Idle;
            SetTracersVisible(true);
            // True marks the one step that ends a full cycle; Update does not use the result.
            return true;
        }
        return false;
    }
    return false;
}

Renderer* WeapSHLaser::FindChild(const char* name) const
{
    const GameObject* object = ObjectBelow(GetOwner(), name ? name : "");
    return object ? object->GetRenderer() : nullptr;
}

void WeapSHLaser::SetTracersVisible(bool visible)
{
    for (const CompHandle<Renderer>& tracer : Tracers)
        if (Renderer* renderer = tracer.Get())
            renderer->Active = visible ? 1 : 0;
}

void WeapSHLaser::SetBeamsVisible(bool visible)
{
    for (const CompHandle<Renderer>& beam : Beams)
        if (Renderer* renderer = beam.Get())
            renderer->Active = visible ? 1 : 0;
}

void WeapSHLaser::SetBeamColliderActive(bool active)
{
    for (const CompHandle<Collision3D>& beam : BeamColliders)
        if (Collision3D* collider = beam.Get())
            collider->Active = active ? 1 : 0;
}

void WeapSHLaser::FadeBeams(float delta)
{
    const Renderer* first = Beams[0].Get();
    if (!first)
        return;
    // The first beam's alpha stands for both, so they fade together and share one value.
    ResetBeamAlpha(first->RenderData.Colour.a + delta);
}

void WeapSHLaser::ResetBeamAlpha(float alpha)
{
    const Renderer* first = Beams[0].Get();
    if (!first)
        return;
    // The whole colour is copied, not just the alpha, so the second beam takes on the first one's
    // tint. Without a first beam neither is changed.
    Color colour = first->RenderData.Colour;
    colour.a = alpha;
    for (const CompHandle<Renderer>& beam : Beams)
        if (Renderer* renderer = beam.Get())
            renderer->RenderData.Colour = colour;
}

void WeapSHLaser::BuildFields()
{
    using T = WeapSHLaser;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("ChargeGOName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetChargeGOName, &T::SetChargeGOName));
    AddField(MakeFieldDescriptor<T>("FireGOName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetFireGOName, &T::SetFireGOName));
    AddField(MakeFieldDescriptor<T>("MaxAmmo", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetMaxAmmo, &T::SetMaxAmmo));
    AddField(MakeFieldDescriptor<T>("AmmoRate", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetAmmoRate, &T::SetAmmoRate));
}
