#pragma once
// The boss, a large walking machine: an upper body on a pivot with two shoulder guns, two rocket
// pods and a laser projector, a lower body and a health bar. It starts inactive under the arena
// floor; once activated it rises (Intro) and waits (IntroDone) until the arena's entrance starts
// the fight with SetAimingActive(true) and SetState(Engage).
//
// Ground phase: it aims at "TankPlayer" and alternates volleys of both guns with rocket salvos.
// At 75 % of its health it loses the right pod, at 50 % the left one; each loss queues a level
// event and makes it flinch, and the first one starts the arena's minion waves. Then it flies for
// good: up, down onto a random landing spot, a bullet sweep from SpotLeft to SpotRight, up again;
// after "SweepsBefLaser" sweeps it lands for the laser instead, powers down, releases two repair
// drones that heal it on contact, powers up and flies on. At zero health it stops every part,
// starts its TankDestruction and queues its death event.
//
// Every part is found by name at Init and resolved at each use; a part that is missing leaves
// out the steps that need it.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "game/enemies/boss/BossSpot.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char Enemy_Roenin_Main[] = "Enemy_Roenin_Main";
}

class Renderer;
class ParticleSystem;
class LockOntoTarget;
class GenericHealth;
class Enemy_Roenin_Gun;
class Enemy_Roenin_Laser;
class Enemy_Roenin_Rocketpod;
class Enemy_Roenin_ScriptedData;
class TankDestruction;

enum class BossState : int32_t
{
    Intro = 0,
    Engage = 1,
    HEShells = 2,
    RocketSalvo = 3,
    Flinch = 4,
    FlinchRecover = 5,
    FlyUp = 6,
    Descend = 7,
    DeployGuns = 8,
    BulletSweep = 9,
    LaserCharge = 10,
    LaserFire = 11,
    LaserStop = 12,
    PowerDown = 13,
    Depowered = 14,
    PowerUp = 15,
    Dead = 16,
    IntroDone = 17,
};

class Enemy_Roenin_Main : public GameComponent<Enemy_Roenin_Main, ComponentNames::Enemy_Roenin_Main>
{
public:
    using BossStateHandler = void (Enemy_Roenin_Main::*)(float);

    // The collider layer of the repair drones.
    static constexpr int32_t MedBotLayer = 10;
    static constexpr float ShellStagger = 0.25f;
    static constexpr float FlinchLimit = 1.0f;
    static constexpr float FlightAcceleration = 20.0f;
    static constexpr float FlightHeight = 80.0f;
    static constexpr float LaserFireTime = 5.0f;
    static constexpr float LaserStopTime = 2.0f;
    static constexpr float ChargeGrowth = 3.0f;
    static constexpr float ChargeEmitRate = 0.05f;
    static constexpr float StoppedEmitRate = 9999.0f;
    static constexpr float PowerDownLimit = 1.0f;
    // How far the guns may deploy while the upper body looks for the sweep's start.
    static constexpr float DeployLimit = 1.0f;
    static constexpr float IntroRise = 50.0f;

    void Init() override;
    void Update(float dt) override;
    // A repair drone (layer 10 with an Enemy_Special_MedBot) heals the boss and goes.
    void OnCollisionEnter(Collision3D* other) override;

    // Enters a state: a death request in the laser sequence or PowerUp first moves on one step.
    void SetState(int32_t state);
    // False first clears the lock state of the four aims; then all four are switched on or off.
    void SetAimingActive(bool active);
    // Loses the pods whose thresholds the health has passed; true when the left pod was
    // already gone at the call, i.e. the flight is due.
    bool CheckHealthPhases();

    // "HEShellFireCD" ... "IntroFlyTime" after "Active".
    static void BuildFields();

    // The intro's rise speed is kept; the field reads and writes its duration.
    void SetIntroFlyTime(float seconds) { IntroSpeed = IntroRise / seconds; }
    float GetIntroFlyTime() const { return IntroRise / IntroSpeed; }

    // The text fields, one getter and setter per member.
    template <std::string Enemy_Roenin_Main::*M> const std::string& GetText() const { return this->*M; }
    template <std::string Enemy_Roenin_Main::*M> void SetText(const std::string& v) { this->*M = v; }
    template <std::string Enemy_Roenin_Main::*M> static void AddTextField(const char* name);

    float GetHEShellFireCD() const { return HEShellFireCD; }
    void SetHEShellFireCD(float v) { HEShellFireCD = v; }
    float GetRocketFireCD() const { return RocketFireCD; }
    void SetRocketFireCD(float v) { RocketFireCD = v; }
    float GetLaserChargeTime() const { return LaserChargeTime; }
    void SetLaserChargeTime(float v) { LaserChargeTime = v; }
    int32_t GetSweepsBefLaser() const { return SweepsBefLaser; }
    void SetSweepsBefLaser(int32_t v) { SweepsBefLaser = v; }
    float GetDepoweredTime() const { return DepoweredTime; }
    void SetDepoweredTime(float v) { DepoweredTime = v; }
    float GetPoweringSpeed() const { return PoweringSpeed; }
    void SetPoweringSpeed(float v) { PoweringSpeed = v; }
    uint32_t GetMedBot() const { return MedBot; }
    void SetMedBot(uint32_t v) { MedBot = v; }
    uint32_t GetPodExplosion() const { return PodExplosion; }
    void SetPodExplosion(uint32_t v) { PodExplosion = v; }
    float GetFlinchSpeed() const { return FlinchSpeed; }
    void SetFlinchSpeed(float v) { FlinchSpeed = v; }
    float GetFlinchRecoverSpeed() const { return FlinchRecoverSpeed; }
    void SetFlinchRecoverSpeed(float v) { FlinchRecoverSpeed = v; }
    float GetSweepGunRotSpeed() const { return SweepGunRotSpeed; }
    void SetSweepGunRotSpeed(float v) { SweepGunRotSpeed = v; }

    float HEShellFireCD = 5.0f;
    float RocketFireCD = 12.0f;
    float LaserChargeTime = 3.0f;
    int32_t SweepsBefLaser = 2;
    float DepoweredTime = 6.0f;
    float PoweringSpeed = 1.0f;
    uint32_t MedBot = 0;
    uint32_t PodExplosion = 0;
    float FlinchSpeed = 10.0f;
    float FlinchRecoverSpeed = 1.0f;
    float SweepGunRotSpeed = 1.0f;
    std::string BossTurnObj;
    std::string BossPwrDownObj;
    std::string BossFlyingObj;
    std::string BossDeathObj;
    std::string BossChargeLazerObj;
    std::string BossPod1EventId;
    std::string BossPod2EventId;
    std::string BossDeadEventId;
    float IntroSpeed = 10.0f;

    BossState State = BossState::Intro;
    BossStateHandler Current = nullptr;
    float MaxHealth = 0.0f;
    float VolleyTimer = 0.0f;
    float RocketTimer = 0.0f;
    float LaserTimer = 0.0f;
    float DepoweredTimer = 0.0f;
    float FlinchAngle = 0.0f;
    float DeployAngle = 0.0f;
    float PowerAngle = 0.0f;
    float VerticalSpeed = 0.0f;
    float HeightFlown = 0.0f;
    int32_t SweepsLeft = 2;
    BossSpot Spot;
    // The upper aim's turn rate as the scene set it; the flight states scale this value rather
    // than their own last result, so no rounding piles up over a long fight.
    float UpperTurnSpeed = 1.0f;

    CompHandle<Transform> Own;
    CompHandle<Transform> UpperBody;
    CompHandle<Transform> LeftShoulder;
    CompHandle<Transform> RightShoulder;
    CompHandle<Transform> LowerBody;
    CompHandle<Transform> LeftGunTransform;
    CompHandle<Transform> RightGunTransform;
    GameObjectHandle Player;
    CompHandle<CustomComponent> UpperAim;
    CompHandle<CustomComponent> LeftShoulderAim;
    CompHandle<CustomComponent> RightShoulderAim;
    CompHandle<CustomComponent> LowerAim;
    CompHandle<CustomComponent> LeftGun;
    CompHandle<CustomComponent> RightGun;
    CompHandle<Renderer> SweepCue;
    CompHandle<Renderer> LaserCue;
    CompHandle<CustomComponent> LeftPod;
    CompHandle<CustomComponent> RightPod;
    GameObjectHandle LeftPodModel;
    GameObjectHandle RightPodModel;
    CompHandle<CustomComponent> Health;
    CompHandle<CustomComponent> ArenaData;
    CompHandle<CustomComponent> Laser;
    CompHandle<Transform> ChargeSphere;
    CompHandle<ParticleSystem> ChargeEffect;
    CompHandle<ParticleSystem> AmbientEffect;
    CompHandle<CustomComponent> Destruction;
    CompHandle<Audio> TurnSound;
    CompHandle<Audio> PowerDownSound;
    CompHandle<Audio> FlyingSound;
    CompHandle<Audio> DeathSound;
    CompHandle<Audio> ChargeLaserSound;

    // Resolved parts; null when missing or gone.
    GenericHealth* HealthComponent() const;
    LockOntoTarget* Aim(const CompHandle<CustomComponent>& aim) const;
    Enemy_Roenin_Gun* Gun(const CompHandle<CustomComponent>& gun) const;
    Enemy_Roenin_Rocketpod* Pod(const CompHandle<CustomComponent>& pod) const;
    Enemy_Roenin_ScriptedData* Arena() const;
    Enemy_Roenin_Laser* LaserComponent() const;

private:
    // Ground phase.
    void IntroHandler(float dt);
    void EngageHandler(float dt);
    void HEShellsHandler(float dt);
    void RocketSalvoHandler(float dt);
    void FlinchHandler(float dt);
    void FlinchRecoverHandler(float dt);
    // Flight cycle.
    void FlyUpHandler(float dt);
    void DescendHandler(float dt);
    void DeployGunsHandler(float dt);
    void BulletSweepHandler(float dt);
    void LaserChargeHandler(float dt);
    void LaserFireHandler(float dt);
    void LaserStopHandler(float dt);
    void PowerDownHandler(float dt);
    void DepoweredHandler(float dt);
    void PowerUpHandler(float dt);

    void EnterGroundState(BossState s);
    void EnterFlightState(BossState s);
    void EnterDead();
    void EnterDescend();
    void EnterLaserCharge();
    void EnterLaserFire();
    void EnterDepowered();
    // The pod with its model goes, its event is queued; false when the pod was not there.
    bool LosePod(CompHandle<CustomComponent>& pod, GameObjectHandle& model, const std::string& eventName);
    void ReleaseMedBot(const Vec3& from);
    void SetGunDeploy(float angle);
    void SetUpperTurnSpeed(float factor);
    void SetChargeEmitRate(float rate);
    void ShowChargeSphere(bool shown);
    void StraightenYaw(const CompHandle<Transform>& part, float dt);
    void SetPitch(const CompHandle<Transform>& part, float angle);
    void Rise(float dy);
};

#include "engine/core/scene/FieldText.h"

template <std::string Enemy_Roenin_Main::*M> void Enemy_Roenin_Main::AddTextField(const char* name)
{
    using T = Enemy_Roenin_Main;
    AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FieldText::StringToText<T>, &FieldText::StringFromText<T>,
                                    &T::GetText<M>, &T::SetText<M>));
}
