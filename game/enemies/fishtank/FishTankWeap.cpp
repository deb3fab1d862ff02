/*
 * Launches a shell from the cannon's place and plays its sound. Init finds the sound once and
 * keeps a handle, so Init has to run before Fire can be heard. The shell needs no further steering
 * from here once it is placed.
 */
#include "game/enemies/fishtank/FishTankWeap.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "game/rules/BasicRocket.h"

REGISTER_COMPONENT(FishTankWeap);

void FishTankWeap::Init()
{
    // Cleared first, so that running Init again without the sound child does not keep an older
    // handle.
    CannonSound = CompHandle<Audio>();
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    const Transform* sound = own ? own->FindChild("SNDcannon") : nullptr;
    if (const GameObject* soundObject = sound ? sound->GetOwner() : nullptr)
        CannonSound = CompHandle<Audio>(soundObject->GetAudio());
}

void FishTankWeap::Fire()
{
    GameObject* shell = PrefabCache::InstantiateByHash(CannonPrefab);
    BasicRocket* rocket = shell ? shell->Get<BasicRocket>() : nullptr;
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    if (rocket && own)
    {
        // World axes are used so that the shell takes on the turning of the cannon's parents as
        // well as its own.
        const Quaternion rotation = QuaternionFromAxes(own->GetWorldRight(), own->GetWorldUp(), own->GetWorldForward());
        rocket->PlaceAt(rotation, own->GetWorldPosition());
    }
    if (Audio* sound = CannonSound.Get())
        sound->Play();
}

void FishTankWeap::BuildFields()
{
    using T = FishTankWeap;
    AddField(MakeFieldDescriptor<T>("Cannon Prefab", FieldKind::PrefabReference, &FieldText::PrefabRefToText<T>,
                                    &FieldText::PrefabRefFromText<T>, &T::GetCannonPrefab, &T::SetCannonPrefab));
}
