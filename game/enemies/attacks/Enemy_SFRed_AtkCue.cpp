/*
 * Gathers a ring and three arrows, each arrow looked up in two steps through its pivot, and binds
 * them to one AttackCueRing that shows and hides them together. The names have to be set before
 * Init, which is the only place they are read.
 */
#include "game/enemies/attacks/Enemy_SFRed_AtkCue.h"

#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

#include <vector>

REGISTER_COMPONENT(Enemy_SFRed_AtkCue);

void Enemy_SFRed_AtkCue::Init()
{
    const GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    TransformSystem& transforms = Engine::Instance()->Transforms;
    Transform* ring = own ? transforms.FindInSubtree(own, RingName.c_str()) : nullptr;
    std::vector<Renderer*> arrows;
    for (int i = 0; i < ArrowCount; ++i)
    {
        // The arrow is searched from its pivot and not from the own object, so arrows that share a
        // name under different pivots are still told apart.
        const Transform* pivot = own ? transforms.FindInSubtree(own, ArrowPivotNames[i].c_str()) : nullptr;
        const Transform* arrow = pivot ? transforms.FindInSubtree(pivot, ArrowNames[i].c_str()) : nullptr;
        // A null is pushed for an arrow that was not found; the ring skips it, and the other
        // arrows still show.
        arrows.push_back(AttackCueRing::RendererOf(arrow));
    }
    // The ring has to be at its full scale here, since Play returns it to whatever scale Bind
    // reads.
    Ring.Bind(ring, AttackCueRing::RendererOf(ring), arrows);
    Ring.Stop();
}

void Enemy_SFRed_AtkCue::BuildFields()
{
    using T = Enemy_SFRed_AtkCue;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("AnimDuration", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetAnimDuration, &T::SetAnimDuration));
    AddField(MakeFieldDescriptor<T>("RingName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetRingName, &T::SetRingName));
    // Field names count from 1 and the template index from 0: "ArrowName1" is ArrowNames[0].
    AddField(MakeFieldDescriptor<T>("ArrowName1", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetArrowName<0>, &T::SetArrowName<0>));
    AddField(MakeFieldDescriptor<T>("ArrowName2", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetArrowName<1>, &T::SetArrowName<1>));
    AddField(MakeFieldDescriptor<T>("ArrowName3", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetArrowName<2>, &T::SetArrowName<2>));
    // The pivot's number has to match its arrow's, because Init pairs the two arrays by index.
    AddField(MakeFieldDescriptor<T>("ArrowPivotName1", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetArrowPivotName<0>, &T::SetArrowPivotName<0>));
    AddField(MakeFieldDescriptor<T>("ArrowPivotName2", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetArrowPivotName<1>, &T::SetArrowPivotName<1>));
    AddField(MakeFieldDescriptor<T>("ArrowPivotName3", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetArrowPivotName<2>, &T::SetArrowPivotName<2>));
}
