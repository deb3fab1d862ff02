/*
 * Drives one boss gun as a small state machine whose current step is a member function pointer.
 * SetState picks the handler and Update calls it, so a state without a handler simply rests. A
 * shell shot runs by itself from HEShot through Recoil and RecoilRecover to Idle, while a bullet
 * sweep goes on until another state is set. Displacement records how far the gun has been pushed
 * along its z, and Move must be paired with a matching change to it, or the gun will not return to
 * its rest position.
 */
#include "game/enemies/boss/Enemy_Roenin_Gun.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/render/Renderer.h"
#include "engine/base/math/Quaternion.h"
#include "game/enemies/attacks/Enemy_AtkCue.h"
#include "game/enemies/boss/BossParts.h"

REGISTER_COMPONENT(Enemy_Roenin_Gun);

namespace
{
// A projectile or flare at the point with the rotation from the point's axes in that order.
void SpawnAt(GameObject* object, const Transform* point, const Vec3& x, const Vec3& y, const Vec3& z)
{
    if (object && point)
        BossParts::PlaceAt(object, QuaternionFromAxes(x, y, z), point->GetWorldPosition());
}
} // namespace

void Enemy_Roenin_Gun::Init()
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Own = CompHandle<Transform>(own);
    // Stored under the base type. The cast back in SetState relies on nothing but an Enemy_AtkCue
    // being put here.
    Cue = CompHandle<CustomComponent>(owner ? owner->Get<Enemy_AtkCue>() : nullptr);
    ShellPoint = BossParts::TransformBelow(own, "Proj_Ejection_Pt");
    BulletPoint = BossParts::TransformBelow(own, "Bullet_Ejection_Pt");
    // The flares are searched below the bullet point, so without that point both handles stay
    // empty.
    Flare1 = BossParts::RendererBelow(BulletPoint.Get(), "Flare1");
    Flare2 = BossParts::RendererBelow(BulletPoint.Get(), "Flare2");
    SetState(static_cast<int32_t>(BossGunState::Idle));
    BulletSound = BossParts::AudioBelow(own, BossBulletSoundObj);
    ShellSound = BossParts::AudioBelow(own, BossHExpSoundObj);
}

void Enemy_Roenin_Gun::Update(float dt)
{
    if (Current)
        (this->*Current)(dt);
}

// The raw value is kept even when it is unknown. Displacement is left alone: a gun switched to a
// sweep in mid-recoil stays pushed back until the next shell or ResetPose.
void Enemy_Roenin_Gun::SetState(int32_t state)
{
    State = state;
    switch (static_cast<BossGunState>(state))
    {
    case BossGunState::HEShot:
        if (auto* cue = static_cast<Enemy_AtkCue*>(Cue.Get()))
            cue->Play();
        // A shot cut short by a sweep or a stop must not leave its charge behind, or the next
        // shell would leave early.
        ChargeTimer = 0.0f;
        Current = &Enemy_Roenin_Gun::HEShot;
        break;
    case BossGunState::Recoil:
        Current = &Enemy_Roenin_Gun::Recoil;
        break;
    case BossGunState::RecoilRecover:
        Current = &Enemy_Roenin_Gun::RecoilRecover;
        break;
    case BossGunState::BulletSweep:
        Current = &Enemy_Roenin_Gun::BulletSweep;
        // The first bullet leaves one full interval after the sweep starts, not at once.
        ShotTimer = 0.0f;
        break;
    default:
        Current = nullptr;
        break;
    }
}

void Enemy_Roenin_Gun::StartBulletSweep()
{
    SetState(static_cast<int32_t>(BossGunState::BulletSweep));
}

void Enemy_Roenin_Gun::Stop()
{
    // Idle has no handler that could time the flares out, so they must be hidden here.
    BossParts::Show(Flare1, false);
    BossParts::Show(Flare2, false);
    SetState(static_cast<int32_t>(BossGunState::Idle));
}

void Enemy_Roenin_Gun::ResetPose()
{
    // The push-back was made along the gun's own z, so it is undone while the rotation still
    // stands; once that is cleared the axis may point elsewhere.
    RemovePushBack();
    if (Transform* own = Own.Get())
        own->SetEulerRadians(0.0f, 0.0f, 0.0f);
}

// Charges for HEChargeUpTime, then fires in a single update and moves on to Recoil. The recoil
// follows even when the shell or flare could not be made.
void Enemy_Roenin_Gun::HEShot(float dt)
{
    ChargeTimer += dt;
    if (ChargeTimer < HEChargeUpTime)
        return;
    ChargeTimer = 0.0f;
    const Transform* point = ShellPoint.Get();
    if (GameObject* shell = PrefabCache::InstantiateByHash(ProjHE))
    {
        // The sound depends on the shell being made, not on the ejection point being found.
        BossParts::Play(ShellSound);
        if (point)
            SpawnAt(shell, point, point->GetWorldRight(), point->GetWorldUp(), point->GetWorldForward());
    }
    if (GameObject* flare = PrefabCache::InstantiateByHash(FlareHE))
        if (point)
            SpawnAt(flare, point, point->GetWorldUp(), point->GetWorldForward(), point->GetWorldRight());
    // A push-back left from an interrupted shot is removed first, so the new recoil starts at rest
    // and offsets do not add up.
    if (Displacement < 0.0f)
        RemovePushBack();
    SetState(static_cast<int32_t>(BossGunState::Recoil));
}

// The last step is not clamped. With speed 10, force 1 and dt 0.03 the step is 0.3, so the gun
// stops at about -1.2 after four frames, and recovery starts from there.
void Enemy_Roenin_Gun::Recoil(float dt)
{
    const float step = GunPushBackSpeed * dt;
    Move(-step);
    Displacement -= step;
    if (Displacement <= -GunPushBackForce)
        SetState(static_cast<int32_t>(BossGunState::RecoilRecover));
}

void Enemy_Roenin_Gun::RecoilRecover(float dt)
{
    const float step = GunPushBackRecSpeed * dt;
    Move(step);
    Displacement += step;
    // An overshoot is taken back exactly: from -0.1 a step of 0.15 gives 0.05, and the gun moves
    // back by 0.05 to rest.
    if (Displacement > 0.0f)
    {
        Move(-Displacement);
        Displacement = 0.0f;
        SetState(static_cast<int32_t>(BossGunState::Idle));
    }
}

void Enemy_Roenin_Gun::BulletSweep(float dt)
{
    ShotTimer += dt;
    if (ShotTimer >= ShotInterval)
    {
        // The remainder is dropped and at most one bullet leaves per update. With an interval of
        // 0.2 and dt 0.15, bullets come every second frame, 0.3 apart.
        ShotTimer = 0.0f;
        if (GameObject* bullet = PrefabCache::InstantiateByHash(ProjBullet))
        {
            BossParts::Play(BulletSound);
            BossParts::Show(Flare1, true);
            BossParts::Show(Flare2, true);
            FlareTimer = 0.0f;
            if (const Transform* point = BulletPoint.Get())
                SpawnAt(bullet, point, point->GetWorldRight(), point->GetWorldUp(), point->GetWorldForward());
        }
    }
    // The firing frame already counts toward the flare: with a duration of 0.05 and dt 0.06 it is
    // hidden in the update that showed it.
    FlareTimer += dt;
    // Flare1 stands for the pair, since both are switched together; asking it avoids hiding them
    // again in later frames.
    const Renderer* flare = Flare1.Get();
    if (FlareTimer >= BulletFlareDuration && flare && flare->IsActive())
    {
        BossParts::Show(Flare1, false);
        BossParts::Show(Flare2, false);
    }
}

void Enemy_Roenin_Gun::RemovePushBack()
{
    // The offset is negative while pushed back, so -0.6 moves the gun forward by 0.6.
    Move(-Displacement);
    Displacement = 0.0f;
}

void Enemy_Roenin_Gun::Move(float dz)
{
    if (Transform* own = Own.Get())
        own->TranslateLocal(0.0f, 0.0f, dz);
}

void Enemy_Roenin_Gun::BuildFields()
{
    using namespace FieldText;
    using T = Enemy_Roenin_Gun;
    auto prefab = [](const char* name, uint32_t (T::*get)() const, void (T::*set)(uint32_t))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>, get, set)); };
    auto number = [](const char* name, float (T::*get)() const, void (T::*set)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, get, set)); };
    auto text = [](const char* name, const std::string& (T::*get)() const, void (T::*set)(const std::string&))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &StringToText<T>, &StringFromText<T>, get, set)); };
    prefab("ProjHE", &T::GetProjHE, &T::SetProjHE);
    prefab("FlareHE", &T::GetFlareHE, &T::SetFlareHE);
    number("GunPushBackForce", &T::GetGunPushBackForce, &T::SetGunPushBackForce);
    number("GunPushBackSpeed", &T::GetGunPushBackSpeed, &T::SetGunPushBackSpeed);
    number("GunPushBackRecSpeed", &T::GetGunPushBackRecSpeed, &T::SetGunPushBackRecSpeed);
    number("HEChargeUpTime", &T::GetHEChargeUpTime, &T::SetHEChargeUpTime);
    prefab("ProjBullet", &T::GetProjBullet, &T::SetProjBullet);
    // The text holds a rate but the setter stores its inverse: 5 per second becomes an interval of
    // 0.2.
    number("BulletsPerSec", &T::GetBulletsPerSec, &T::SetBulletsPerSec);
    number("BulletFlareDuration", &T::GetBulletFlareDuration, &T::SetBulletFlareDuration);
    text("BossHExpSoundObj", &T::GetBossHExpSoundObj, &T::SetBossHExpSoundObj);
    text("BossBulletSoundObj", &T::GetBossBulletSoundObj, &T::SetBossBulletSoundObj);
}
