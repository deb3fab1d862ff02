/*
 * Each update ages the object, requests its destruction once the age reaches the limit, and moves
 * it along its local z axis.
 */
#include "game/front/mainmenu/MenuHeliShark.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"

REGISTER_COMPONENT(MenuHeliShark);

void MenuHeliShark::Update(float dt)
{
    GameObject* owner = GetOwner();
    if (!owner)
        return;
    LifeTimer += dt;
    // LifeTimer is not reset, so the age test stays true from then on; the Alive and
    // DestroyPending tests keep a later update from destroying the object a second time.
    if (LifeTimer >= KillTimer && owner->Alive && !owner->DestroyPending)
        owner->Destroy();
    if (Transform* own = owner->GetTransform())
        own->TranslateLocal(0.0f, 0.0f, Speed * dt);
}

void MenuHeliShark::BuildFields()
{
    using namespace FieldText;
    using T = MenuHeliShark;
    auto number = [](const char* name, float (T::*getter)() const, void (T::*setter)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, getter, setter)); };
    number("Speed", &T::GetSpeed, &T::SetSpeed);
    number("KillTimer", &T::GetKillTimer, &T::SetKillTimer);
}
