/*
 * Moves the object back and forth, with Forward as the only state kept between frames. The
 * transform is fetched from the owner on each Update, so no Init is needed.
 */
#include "game/presentation/motion/MoveFrontAndBack.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"

#include <cmath>

REGISTER_COMPONENT(MoveFrontAndBack);

void MoveFrontAndBack::Update(float dt)
{
    Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr;
    if (!own)
        return;
    own->TranslateLocal(0.0f, 0.0f, (Forward ? Speed : -Speed) * dt);
    // Tested after the move, so the limit can be passed by part of a step: unrotated, 4.9 plus 0.2
    // reaches 5.1 before a Distance of 5 turns it.
    if (std::fabs(own->Position.z) >= Distance)
        Forward = !Forward;
}

void MoveFrontAndBack::BuildFields()
{
    using namespace FieldText;
    using M = MoveFrontAndBack;
    AddField(MakeFieldDescriptor<M>("Distance", FieldKind::Plain, &FloatToText<M>, &FloatByValueFromText<M>,
                                    &M::GetDistance, &M::SetDistance));
    AddField(MakeFieldDescriptor<M>("Speed", FieldKind::Plain, &FloatToText<M>, &FloatByValueFromText<M>,
                                    &M::GetSpeed, &M::SetSpeed));
}
