/*
 * Runs one snowball through its flight, its impact and, when the tank was slowed, a wait that ends
 * with the speed being returned. Update advances the flight until OnCollisionEnter leads to Burst;
 * from then on it acts only while Slowed is set. The collision handler must settle Slowed before
 * it calls BurstNow, because that flag decides whether the object is destroyed at once or kept
 * hidden.
 */
#include "game/enemies/hazards/ProjSnowball.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/components/SystemIndex.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/render/RenderSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/EnemyDeath.h"
#include "game/rules/EffectLifetime.h"
#include "game/player/tank/TankController.h"

REGISTER_COMPONENT(ProjSnowball);

void ProjSnowball::Init()
{
    const GameObject* tank = FindGameObject("TankPlayer");
    Tank = CompHandle<CustomComponent>(tank ? tank->Get<TankController>() : nullptr);
}

void ProjSnowball::Update(float dt)
{
    // Checked before Burst, since a slowing hit sets both flags and the wait must still run.
    if (Slowed)
    {
        SlowTimer += dt;
        if (SlowTimer <= SlowActiveTime)
            return;
        // Adds SlowVal to the current top speed instead of restoring a saved one, so overlapping
        // hits cancel out: two at 0.25 take 20 to 19.5, and their returns bring it to 19.75 and
        // then 20.
        if (TankController* tank = static_cast<TankController*>(Tank.Get()))
            tank->SetMaxSpeed(tank->MaxSpeed + SlowVal);
        Slowed = false;
        DestroyOnce(GetOwner());
        return;
    }
    if (Burst)
        return;
    FlightTimer += dt;
    GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    if (LifeTime >= FlightTimer)
    {
        if (own)
            own->TranslateLocal(0.0f, 0.0f, ProjVelocity * dt);
    }
    else
        RemoveRenderer();
}

void ProjSnowball::OnCollisionEnter(Collision3D* other)
{
    if (!other || Burst)
        return;
    switch (other->MaskLayer)
    {
    case 3:
        // The floor is compared before the subtraction: at 10.1 the slow still applies and leaves
        // 9.85, while at exactly 10 the snowball only bursts.
        if (TankController* tank = static_cast<TankController*>(Tank.Get());
            tank && tank->Speed > 0.0f && tank->MaxSpeed > SlowFloor)
        {
            // SetMaxSpeed keeps the controller's inverse of the top speed in step.
            tank->SetMaxSpeed(tank->MaxSpeed - SlowVal);
            Slowed = true;
        }
        BurstNow();
        break;
    case 0:
    case 7:
    case 12: BurstNow(); break;
    default: break;
    }
}

void ProjSnowball::BurstNow()
{
    Burst = true;
    GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    SpawnPrefabAt("ExplosionRound5", own ? own->GetWorldPosition() : Vec3());
    if (!Slowed)
    {
        DestroyOnce(owner);
        return;
    }
    if (Renderer* renderer = owner->GetRenderer())
        renderer->Active = false;
    if (Collision3D* collider = owner->GetCollision3D())
        collider->Active = false;
}

void ProjSnowball::RemoveRenderer() const
{
    GameObject* owner = GetOwner();
    Renderer* renderer = owner ? owner->GetRenderer() : nullptr;
    RenderSystem* renderers = GetRenderSystem();
    if (!renderer || !renderers)
        return;
    renderers->Remove(renderer->Index);
    // The render system's entry is gone, so the owner's slot must not keep its index.
    owner->Components[static_cast<size_t>(SystemIndex::Renderer)] = -1;
}

void ProjSnowball::BuildFields()
{
    using T = ProjSnowball;
    using namespace FieldText;
    auto add = [](const char* name, float (T::*get)() const, void (T::*set)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, get, set)); };
    add("ProjVelocity", &T::GetProjVelocity, &T::SetProjVelocity);
    add("SlowVal", &T::GetSlowVal, &T::SetSlowVal);
    add("LifeTime", &T::GetLifeTime, &T::SetLifeTime);
    add("SlowActiveTime", &T::GetSlowActiveTime, &T::SetSlowActiveTime);
}
