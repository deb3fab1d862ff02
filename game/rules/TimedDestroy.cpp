/*
 * Runs a countdown in game time and destroys the owning object when it runs out.
 */
#include "game/rules/TimedDestroy.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(TimedDestroy);

void TimedDestroy::Update(float dt)
{
    // With 0.05 left and a dt of 0.1 this gives -0.05, so the object goes in this same update.
    KillTime -= dt;
    if (KillTime > 0.0f)
        return;
    if (GameObject* owner = GetOwner(); owner && owner->Alive)
        owner->Destroy();
}

void TimedDestroy::BuildFields()
{
    using T = TimedDestroy;
    AddField(MakeFieldDescriptor<T>("KillTime", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetKillTime, &T::SetKillTime));
}
