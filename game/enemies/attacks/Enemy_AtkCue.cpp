/*
 * Finds the ring and the arrow by name and hands them to an AttackCueRing, which does the showing,
 * shrinking and hiding. The names are read only in Init, so a name set later does not change the
 * bound parts.
 */
#include "game/enemies/attacks/Enemy_AtkCue.h"

#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(Enemy_AtkCue);

void Enemy_AtkCue::Init()
{
    const GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    TransformSystem& transforms = Engine::Instance()->Transforms;
    Transform* ring = own ? transforms.FindInSubtree(own, RingName.c_str()) : nullptr;
    const Transform* arrow = own ? transforms.FindInSubtree(own, ArrowName.c_str()) : nullptr;
    Ring.Bind(ring, AttackCueRing::RendererOf(ring), {AttackCueRing::RendererOf(arrow)});
    // Bind leaves visibility alone, so this hides the parts. It also ends a cue played before
    // Init.
    Ring.Stop();
}

void Enemy_AtkCue::BuildFields()
{
    using T = Enemy_AtkCue;
    using namespace FieldText;
    // Stored as a rate: 4 seconds is kept as 0.25 and read back as 1 / 0.25.
    AddField(MakeFieldDescriptor<T>("AnimDuration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetAnimDuration, &T::SetAnimDuration));
    AddField(MakeFieldDescriptor<T>("RingName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetRingName, &T::SetRingName));
    AddField(MakeFieldDescriptor<T>("ArrowName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetArrowName, &T::SetArrowName));
}
