/*
 * Brings children back towards their parent's origin once they stray past a set radius. Init
 * stores handles to the children and the squared radius; Update measures each live child in parent
 * space, as the children stay attached, and rescales the position of those outside.
 */
#include "game/presentation/scenery/ObjectScrollRepeat.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

#include <cmath>

REGISTER_COMPONENT(ObjectScrollRepeat);

void ObjectScrollRepeat::Init()
{
    Children.clear();
    if (const Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr)
    {
        std::vector<Transform*> children;
        TransformSystem::Instance()->CollectTransforms(own->Children, children);
        for (Transform* child : children)
            Children.emplace_back(child);
    }
    // Update reads only this square, so a TravelDistance set later has no effect until Init runs
    // again.
    TravelSquared = TravelDistance * TravelDistance;
}

void ObjectScrollRepeat::Update(float)
{
    for (const auto& handle : Children)
    {
        Transform* t = LiveComponent(handle);
        if (!t)
            continue;
        const float d2 = Vec3Dot(t->Position, t->Position);
        // Each pass takes T^2 off the squared distance: with T = 30, a child at 50 goes to 40,
        // then to about 26.5, and rests. As d2 is above TravelSquared, neither the division by
        // zero nor the root of a negative number can occur.
        if (d2 > TravelSquared)
            t->SetPosition(t->Position / std::sqrt(d2) * std::sqrt(d2 - TravelSquared));
    }
}

void ObjectScrollRepeat::BuildFields()
{
    using namespace FieldText;
    using O = ObjectScrollRepeat;
    AddField(MakeFieldDescriptor<O>("TravelDistance", FieldKind::Plain, &FloatToText<O>, &FloatByValueFromText<O>,
                                    &O::GetTravelDistance, &O::SetTravelDistance));
}
