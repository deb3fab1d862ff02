/*
 * Runs two timers one after the other: a delay that is waited out once, then a repeating interval
 * that instantiates the prefab and hands it to PlaceAtPoint with the owner's transform.
 */
#include "game/front/mainmenu/MenuHeliSharkSpawn.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/front/mainmenu/PlaceAtPoint.h"

REGISTER_COMPONENT(MenuHeliSharkSpawn);

void MenuHeliSharkSpawn::Update(float dt)
{
    if (!DelayDone)
    {
        DelayTimer += dt;
        if (DelayTimer < SpawnDelay)
            return;
        // The update that ends the delay goes on to add its whole dt to the interval timer, and
        // time past the delay is not carried over. With a delay of 0, an interval of 3 and updates
        // of 0.5, the first spawn comes in the sixth update.
        DelayDone = true;
    }
    IntervalTimer += dt;
    if (IntervalTimer < SpawnInterval)
        return;
    IntervalTimer -= SpawnInterval;
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    // Instantiated even when the owner has no transform; the object then stays where the
    // instantiation put it.
    GameObject* shark = PrefabCache::Instantiate(PrefabName);
    if (shark && own)
        PlaceAtPoint(shark, *own);
}

void MenuHeliSharkSpawn::BuildFields()
{
    using namespace FieldText;
    using T = MenuHeliSharkSpawn;
    auto number = [](const char* name, float (T::*getter)() const, void (T::*setter)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, getter, setter)); };
    auto triple = [](const char* name, Vec3 (T::*getter)() const, void (T::*setter)(Vec3))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Vec3, &Vec3ToText<T>, &Vec3FromText<T>, getter, setter)); };
    number("SpawnDelay", &T::GetSpawnDelay, &T::SetSpawnDelay);
    number("SpawnInterval", &T::GetSpawnInterval, &T::SetSpawnInterval);
    triple("SpawnPos", &T::GetSpawnPos, &T::SetSpawnPos);
    triple("SpawnRtn", &T::GetSpawnRtn, &T::SetSpawnRtn);
}
