/*
 * Splits a fall into preparation, a trigger and motion. Init moves the prop's place in the
 * hierarchy onto a spawned pivot, OnCollisionEnter records a direction and raises Collapsing, and
 * Update then moves the pivot, which carries the prop along, until Sunk reaches the limit. Pivot
 * and sound are kept as handles and resolved at each use, so either may be absent.
 */
#include "game/levels/props/Collapsible.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/rules/EffectLifetime.h"

REGISTER_COMPONENT(Collapsible);

void Collapsible::Init()
{
    GameObject* owner = GetOwner();
    Transform* prop = owner ? owner->GetTransform() : nullptr;
    if (!prop)
        return;
    GameObject* pivotObject = PrefabCache::InstantiateByHash(EmptyObj);
    Transform* pivot = pivotObject ? pivotObject->GetTransform() : nullptr;
    Pivot = CompHandle<Transform>(pivot);
    if (pivot)
    {
        // The world position serves a prop without a parent. Under a parent, the pivot joins it
        // and takes over the prop's local position, which must be read before the prop is hung
        // under the pivot.
        pivot->SetWorldPosition(prop->GetWorldPosition());
        if (Transform* parent = prop->GetParent())
        {
            pivot->SetParentObject(parent->GetOwner());
            pivot->SetPosition(prop->Position);
        }
        prop->SetParentObject(pivotObject);
        // The pivot now holds the old offset; keeping it on the prop too would apply it twice.
        prop->SetPosition(Vec3());
    }
    // A prop that brings its own Audio falls with that one, given the fall sound.
    Audio* audio = owner->GetAudio();
    if (!audio)
        audio = static_cast<Audio*>(owner->AddComponent(Audio::ClassTypeId));
    Sound = CompHandle<Audio>(audio);
    if (audio)
    {
        // Without this the sound could start with the level instead of with the hit.
        audio->SetPlayOnAwake(false);
        audio->SetClip(FallSound);
    }
}

void Collapsible::OnCollisionEnter(Collision3D* other)
{
    if (!other || other->MaskLayer < 1 || other->MaskLayer > 4)
        return;
    const GameObject* hitter = other->GetOwner();
    if (!hitter || hitter->GetName() == "Shield")
        return;
    GameObject* owner = GetOwner();
    // Collapsing is not tested in this method, so a hit that still got through would replay the
    // sound and set a new tilt direction.
    if (Collision3D* own = owner ? owner->GetCollision3D() : nullptr)
        own->SetActive(false);
    if (Audio* audio = Sound.Get())
        audio->Play();
    Collapsing = true;
    const Transform* prop = owner ? owner->GetTransform() : nullptr;
    const Transform* from = hitter->GetTransform();
    if (prop && from)
    {
        const Vec3 p = prop->GetWorldPosition(), h = from->GetWorldPosition();
        // Height is dropped so the lean is purely sideways, and the vector is left unnormalised
        // because its length scales the turning speed.
        TiltDirection = Vec3(p.x - h.x, 0.0f, p.z - h.z);
    }
}

void Collapsible::Update(float dt)
{
    if (!Collapsing)
        return;
    TiltStep = RotateSpd * dt;
    Sunk += DescendSpd * dt;
    // Without a pivot nothing moves, yet Sunk still grows and the prop is removed on time.
    if (Transform* pivot = Pivot.Get())
    {
        pivot->TranslateLocal(0.0f, -DescendSpd * dt, 0.0f);
        // A push along x turns about z and the reverse: direction (1, 0, 0) with a TiltStep of 1
        // gives -1 degree about z.
        pivot->RotateDegrees(TiltDirection.z * TiltStep, 0.0f, -TiltDirection.x * TiltStep);
    }
    // Sunk is distance travelled along the pivot's own axis, which leans as it falls. With the
    // default speed 2 and limit 5 the prop lasts 2.5 seconds.
    if (Sunk < DescendLimit)
        return;
    // The prop goes; its empty pivot stays where it sank.
    DestroyOnce(GetOwner());
    Collapsing = false;
}

void Collapsible::BuildFields()
{
    using namespace FieldText;
    using C = Collapsible;
    AddField(MakeFieldDescriptor<C>("DescendSpd", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetDescendSpd, &C::SetDescendSpd));
    AddField(MakeFieldDescriptor<C>("RotateSpd", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetRotateSpd, &C::SetRotateSpd));
    AddField(MakeFieldDescriptor<C>("YOffset", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetYOffset, &C::SetYOffset));
    AddField(MakeFieldDescriptor<C>("EmptyObj", FieldKind::PrefabReference, &PrefabRefToText<C>,
                                    &PrefabRefFromText<C>, &C::GetEmptyObj, &C::SetEmptyObj));
    AddField(MakeFieldDescriptor<C>("DescendLimit", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetDescendLimit, &C::SetDescendLimit));
}
