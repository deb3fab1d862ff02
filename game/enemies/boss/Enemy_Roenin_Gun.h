#pragma once
// One arm gun of the boss. It has no mind of its own: the boss starts a high-explosive shot
// (attack cue, charge, shell and muzzle flare, recoil along its own -z and the slide back) or a
// bullet sweep (a bullet every shot interval with a short double flare) and stops it.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char Enemy_Roenin_Gun[] = "Enemy_Roenin_Gun";
}

class Renderer;

enum class BossGunState : int32_t
{
    Idle = 0,
    HEShot = 1,
    Recoil = 2,
    RecoilRecover = 3,
    BulletSweep = 4,
};

class Enemy_Roenin_Gun : public GameComponent<Enemy_Roenin_Gun, ComponentNames::Enemy_Roenin_Gun>
{
public:
    using Handler = void (Enemy_Roenin_Gun::*)(float);

    // The own transform, the cue on the own object, "Proj_Ejection_Pt", "Bullet_Ejection_Pt",
    // "Flare1" and "Flare2" below the latter, then Idle, then the two sounds.
    void Init() override;
    void Update(float dt) override;

    // HEShot plays the cue and starts a fresh charge; BulletSweep restarts the shot timer; Idle
    // and unknown values leave no handler.
    void SetState(int32_t state);
    void StartBulletSweep();
    // Both flares hidden, Idle.
    void Stop();
    // Back to the rest position with the rotation cleared.
    void ResetPose();

    // "ProjHE", "FlareHE", "GunPushBackForce", "GunPushBackSpeed", "GunPushBackRecSpeed",
    // "HEChargeUpTime", "ProjBullet", "BulletsPerSec", "BulletFlareDuration", "BossHExpSoundObj",
    // "BossBulletSoundObj" after "Active".
    static void BuildFields();

    // Stored as the interval between bullets; 0 per second gives an endless interval.
    void SetBulletsPerSec(float perSecond) { ShotInterval = 1.0f / perSecond; }
    float GetBulletsPerSec() const { return 1.0f / ShotInterval; }

    uint32_t GetProjHE() const { return ProjHE; }
    void SetProjHE(uint32_t hash) { ProjHE = hash; }
    uint32_t GetFlareHE() const { return FlareHE; }
    void SetFlareHE(uint32_t hash) { FlareHE = hash; }
    float GetGunPushBackForce() const { return GunPushBackForce; }
    void SetGunPushBackForce(float v) { GunPushBackForce = v; }
    float GetGunPushBackSpeed() const { return GunPushBackSpeed; }
    void SetGunPushBackSpeed(float v) { GunPushBackSpeed = v; }
    float GetGunPushBackRecSpeed() const { return GunPushBackRecSpeed; }
    void SetGunPushBackRecSpeed(float v) { GunPushBackRecSpeed = v; }
    float GetHEChargeUpTime() const { return HEChargeUpTime; }
    void SetHEChargeUpTime(float v) { HEChargeUpTime = v; }
    uint32_t GetProjBullet() const { return ProjBullet; }
    void SetProjBullet(uint32_t hash) { ProjBullet = hash; }
    float GetBulletFlareDuration() const { return BulletFlareDuration; }
    void SetBulletFlareDuration(float v) { BulletFlareDuration = v; }
    const std::string& GetBossHExpSoundObj() const { return BossHExpSoundObj; }
    void SetBossHExpSoundObj(const std::string& v) { BossHExpSoundObj = v; }
    const std::string& GetBossBulletSoundObj() const { return BossBulletSoundObj; }
    void SetBossBulletSoundObj(const std::string& v) { BossBulletSoundObj = v; }

    uint32_t ProjHE = 0;
    uint32_t FlareHE = 0;
    float GunPushBackForce = 1.0f;
    float GunPushBackSpeed = 10.0f;
    float GunPushBackRecSpeed = 5.0f;
    float HEChargeUpTime = 0.5f;
    uint32_t ProjBullet = 0;
    float ShotInterval = 0.2f;
    float BulletFlareDuration = 0.05f;
    std::string BossHExpSoundObj;
    std::string BossBulletSoundObj;

    int32_t State = 0;
    Handler Current = nullptr;
    float Displacement = 0.0f; // along the own z; negative while pushed back
    float ChargeTimer = 0.0f;
    float ShotTimer = 0.0f;
    float FlareTimer = 0.0f;
    CompHandle<Transform> Own;
    CompHandle<CustomComponent> Cue;
    CompHandle<Transform> ShellPoint;
    CompHandle<Transform> BulletPoint;
    CompHandle<Renderer> Flare1;
    CompHandle<Renderer> Flare2;
    CompHandle<Audio> BulletSound;
    CompHandle<Audio> ShellSound;

private:
    void HEShot(float dt);
    void Recoil(float dt);
    void RecoilRecover(float dt);
    void BulletSweep(float dt);
    void RemovePushBack();
    void Move(float dz);
};
