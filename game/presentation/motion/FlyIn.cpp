/*
 * Moves an object away from its placed position in Init, then steps it straight back in Update.
 * Arrival ends the component's own life, so it runs once.
 */
#include "game/presentation/motion/FlyIn.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"
#include "game/presentation/motion/WakeMove.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(FlyIn);

void FlyIn::Init()
{
    Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    if (!own)
        return;
    // Home must be taken before the displacement, or the object would fly to the displaced spot.
    Home = own->Position;
    own->TranslateLocal(Displacement.x, Displacement.y, Displacement.z);
}

void FlyIn::Update(float dt)
{
    Transform* own = LiveComponent(Own);
    if (!own)
        return;
    const Vec3 difference = Home - own->Position;
    Remaining = Vec3Length(difference);
    // A speed of 0 or below would never arrive: it counts by its size, with the move's floor.
    const float step = std::max(std::fabs(FlySpeed), WakeMove::MinSpeed) * dt;
    // At speed 3 and a dt of 0.1 the step is 0.3, so with 0.2 left the object snaps home instead
    // of overshooting. This branch also catches a distance of 0, which keeps the division below
    // valid.
    if (Remaining <= step)
    {
        own->SetPosition(Home);
        GameObject* owner = GetOwner();
        owner->SetActive(true);
        owner->RemoveComponent(ClassTypeId); // this is gone from here on
        return;
    }
    Step = difference / Remaining * step;
    own->SetPosition(own->Position + Step);
}

void FlyIn::BuildFields()
{
    using namespace FieldText;
    using F = FlyIn;
    AddField(MakeFieldDescriptor<F>("FlySpeed", FieldKind::Plain, &FloatToText<F>, &FloatByValueFromText<F>,
                                    &F::GetFlySpeed, &F::SetFlySpeed));
    AddField(MakeFieldDescriptor<F>("Displacement", FieldKind::Vec3, &Vec3ToText<F>, &Vec3RefFromText<F>,
                                    &F::GetDisplacement, &F::SetDisplacement));
}
