/*
 * Runs one boss rocket from its ground marker to its removal. Init looks up the children, keeps
 * handles to them and places the marker; Update then counts down to the launch, after which
 * Launched switches it to shrinking the inner ring. The rocket steers by the lock component on its
 * own object, so this code only hands over the target and watches for the rocket to vanish.
 * LaunchFrom moves the rocket to its starting point and is independent of that timing.
 */
#include "game/enemies/boss/Enemy_Roenin_Rocket.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/render/Renderer.h"
#include "engine/platform/system/Random.h"
#include "game/enemies/boss/BossParts.h"
#include "game/presentation/LockOntoTarget.h"

REGISTER_COMPONENT(Enemy_Roenin_Rocket);

namespace
{
// Takes one random draw and spreads it evenly around zero: a range of 90 gives -45 for the lowest
// draw and 45 for the highest.
float Spread(float range)
{
    const float u = static_cast<float>(platform::GameRand() / static_cast<double>(platform::kGameRandMax));
    return (u - 0.5f) * range;
}
} // namespace

void Enemy_Roenin_Rocket::Init()
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Indicator = BossParts::TransformBelow(own, "TargetIndicator");
    const Transform* indicator = Indicator.Get();
    IndicatorObject = GameObjectHandle(indicator ? indicator->GetOwner() : nullptr);
    OuterRing = BossParts::RendererBelow(indicator, "Atk_Ring");
    BossParts::Show(OuterRing, false);
    InnerRing = BossParts::TransformBelow(indicator, "Atk_RingS");
    InnerRingRenderer = BossParts::RendererBelow(indicator, "Atk_RingS");
    BossParts::Show(InnerRingRenderer, false);
    const Transform* rocket = BossParts::Below(own, "Rocket");
    const GameObject* rocketObject = rocket ? rocket->GetOwner() : nullptr;
    RocketObject = GameObjectHandle(rocketObject);
    RocketLock = CompHandle<CustomComponent>(rocketObject ? rocketObject->Get<LockOntoTarget>() : nullptr);
    // Must come after the lookups, since it moves the object behind Indicator.
    PlaceTargetIndicator();
}

// Looks the child up afresh instead of using RocketObject, so it does not depend on Init having
// run.
void Enemy_Roenin_Rocket::LaunchFrom(const Quaternion& rotation, const Vec3& worldPoint)
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    if (const Transform* rocket = BossParts::Below(own, "Rocket"))
        BossParts::PlaceAt(rocket->GetOwner(), rotation, worldPoint);
}

void Enemy_Roenin_Rocket::PlaceTargetIndicator()
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Transform* indicator = Indicator.Get();
    if (!own)
        return;
    const Vec3 p = own->GetWorldPosition();
    // The x draw comes before the z draw, in separate statements, so a given random sequence
    // always yields the same point. Both draws are taken even if the indicator is missing.
    const float x = p.x + Spread(LandRange.x);
    const float z = p.z + Spread(LandRange.y);
    if (indicator)
        indicator->SetWorldPosition(Vec3{x, p.y, z});
}

void Enemy_Roenin_Rocket::Update(float dt)
{
    GameObject* rocket = RocketObject.Get();
    // The inner ring starts shrinking on the update after the launch. Each update multiplies its
    // scale, so with IndicatorShrinkTime at 1 about 36% is left after a second at 60 updates. The
    // scale stays positive only while dt is below IndicatorShrinkTime.
    if (!Launched)
    {
        Timer += dt;
        if (Timer >= LaunchDelay && rocket && !rocket->DestroyPending)
        {
            if (Collision3D* collider = rocket->GetCollision3D())
                collider->SetActive(true);
            // The cast holds because Init stores nothing but a LockOntoTarget in RocketLock.
            if (auto* lock = static_cast<LockOntoTarget*>(RocketLock.Get()))
                lock->SetTarget(IndicatorObject);
            BossParts::Show(OuterRing, true);
            BossParts::Show(InnerRingRenderer, true);
            Launched = true;
            Timer = 0.0f;
        }
    }
    else if (Transform* ring = InnerRing.Get())
        ring->SetScale(ring->Scale * (1.0f - dt / IndicatorShrinkTime));
    // Without a rocket there is nothing to fly; the prefab goes at once rather than standing forever.
    if ((Launched || RocketObject.IsEmpty()) && (!rocket || rocket->DestroyPending))
        BossParts::DestroyObject(GetOwner());
}

// Setting LandRange does not move a marker already placed; the next PlaceTargetIndicator call uses
// it.
void Enemy_Roenin_Rocket::BuildFields()
{
    using namespace FieldText;
    using T = Enemy_Roenin_Rocket;
    AddField(MakeFieldDescriptor<T>("LandRange", FieldKind::Vec2, &Vec2ToText<T>, &Vec2ByValueFromText<T>,
                                    &T::GetLandRange, &T::SetLandRange));
    AddField(MakeFieldDescriptor<T>("IndicatorShrinkTime", FieldKind::Plain, &FloatToText<T>,
                                    &FloatByValueFromText<T>, &T::GetIndicatorShrinkTime, &T::SetIndicatorShrinkTime));
}
