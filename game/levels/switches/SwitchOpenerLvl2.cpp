/*
 * Moves a target between three heights around a rest position and reacts to a shot once it is up.
 * Init must run first, since Raise, Drop and Update all compute from the stored Rest. Raise and
 * Drop place the target at once and set Moving and Raised; Update then carries the climb frame by
 * frame and sets Raised at its end, which OnCollisionEnter requires before it accepts a
 * projectile.
 */
#include "game/levels/switches/SwitchOpenerLvl2.h"

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/rules/EffectLifetime.h"
#include "game/rules/StandardGateEvent.h"

REGISTER_COMPONENT(SwitchOpenerLvl2);

void SwitchOpenerLvl2::Init()
{
    GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    if (own)
    {
        // An object made after the frame's transform pass has no world matrix yet.
        Engine::Instance()->Transforms.UpdateWorldMatrixNow(own);
        Rest = own->GetWorldPosition();
    }
    Height = Rest.y;
}

void SwitchOpenerLvl2::PlaceAtHeight(float height)
{
    // Only the height varies: x and z come from Rest, so any sideways shift since Init is undone.
    if (Transform* own = Own.Get())
        own->SetWorldPosition(Vec3(Rest.x, height, Rest.z));
}

void SwitchOpenerLvl2::Raise()
{
    Moving = true;
    Raised = false;
    Height = Rest.y;
    PlaceAtHeight(Height);
}

void SwitchOpenerLvl2::Drop()
{
    // Always down and no longer raised: were a target still rising left to rise again, it would
    // stand up (and could be shot) with the tank off the plate.
    Moving = false;
    Raised = false;
    Height = Rest.y - OpeningDistance;
    PlaceAtHeight(Height);
}

void SwitchOpenerLvl2::Update(float dt)
{
    if (!Moving)
        return;
    if (!Raised)
    {
        Height += OpeningSpeed * dt;
        // The step that passes the top is not applied, so the target stops at its last height
        // within range. With distance 1, speed 2 and dt 0.3 it is placed at rest + 0.6; the next
        // step gives 1.2, so Raised is set and it stays at 0.6.
        if (Height > Rest.y + OpeningDistance)
        {
            Raised = true;
            Moving = false;
            return;
        }
    }
    else
    {
        Height -= OpeningSpeed * dt;
        if (Height < Rest.y)
        {
            Raised = false;
            Moving = false;
            return;
        }
    }
    PlaceAtHeight(Height);
}

void SwitchOpenerLvl2::OnCollisionEnter(Collision3D* other)
{
    if (!other || !Raised || other->MaskLayer != ProjectileLayer)
        return;
    DestroyOnce(other->GetOwner());
    GameObject* gate = FindGameObject(OpeningGateName);
    // The projectile is already spent here. If SendGateEvent returns false, nothing spawns and the
    // target stays up, so a later hit can try again.
    if (!SendGateEvent(gate, StandardGateEventCode::Open))
        return;
    PrefabCache::InstantiateByHash(SubsequentEnemy);
    SetActive(false);
}

void SwitchOpenerLvl2::BuildFields()
{
    using namespace FieldText;
    using S = SwitchOpenerLvl2;
    AddField(MakeFieldDescriptor<S>("Opening Distance", FieldKind::Plain, &FloatToText<S>, &FloatByValueFromText<S>,
                                    &S::GetOpeningDistance, &S::SetOpeningDistance));
    AddField(MakeFieldDescriptor<S>("Opening Speed", FieldKind::Plain, &FloatToText<S>, &FloatByValueFromText<S>,
                                    &S::GetOpeningSpeed, &S::SetOpeningSpeed));
    AddField(MakeFieldDescriptor<S>("SubsequentEnemy PFB", FieldKind::PrefabReference, &PrefabRefToText<S>,
                                    &PrefabRefFromText<S>, &S::GetSubsequentEnemy, &S::SetSubsequentEnemy));
    AddField(MakeFieldDescriptor<S>("Opening Gate Name", FieldKind::Plain, &StringToText<S>, &StringFromText<S>,
                                    &S::GetOpeningGateName, &S::SetOpeningGateName));
}
