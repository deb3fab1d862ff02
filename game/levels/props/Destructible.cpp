/*
 * Polls the health component found at Init and swaps the object for its debris when that reads
 * zero. Other code does the damage; this class only reads the result.
 */
#include "game/levels/props/Destructible.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/EffectLifetime.h"

REGISTER_COMPONENT(Destructible);

void Destructible::Init()
{
    GameObject* owner = GetOwner();
    Health = CompHandle<GenericHealth>(owner ? owner->Get<GenericHealth>() : nullptr);
}

void Destructible::Update(float)
{
    const GenericHealth* health = Health.Get();
    GameObject* owner = GetOwner();
    // An object without GenericHealth never breaks. The comparison is exact, so 0.5 left keeps the
    // prop whole, and DestroyPending prevents a second set of debris while removal is under way.
    if (!health || health->Health != 0.0f || !owner || owner->DestroyPending)
        return;
    // Rebuilt first: an object broken in its first frame has no world matrix from a pass yet.
    Transform* own = owner->GetTransform();
    if (TransformSystem* transforms = own ? TransformSystem::Instance() : nullptr)
        transforms->UpdateWorldMatrixNow(own);
    // Debris is optional: if the prefab yields no object, the prop is still destroyed below.
    if (GameObject* debris = PrefabCache::InstantiateByHash(Debris))
        if (Transform* placed = debris->GetTransform(); placed && own)
            placed->SetWorldPosition(own->GetWorldPosition());
    DestroyOnce(owner);
}

void Destructible::BuildFields()
{
    using namespace FieldText;
    using D = Destructible;
    AddField(MakeFieldDescriptor<D>("Debris", FieldKind::PrefabReference, &PrefabRefToText<D>, &PrefabRefFromText<D>,
                                    &D::GetDebris, &D::SetDebris));
}
