#pragma once
// The end of a tank: after Begin, smoke at the tank, a small explosion every "ExplInterval"
// seconds scattered around it, and after "AnimDuration" seconds one large explosion. For the
// player's tank ("IsPlayer") the tank and its direct children are switched off at the start and
// PLAYER_DEAD is dispatched at the end; any tank may name a LEVEL_EVENT_END in "CompleteEventId"
// that is queued at the end. Every explosion shakes the camera "PlayerTankCam".

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char TankDestruction[] = "TankDestruction";
}

class TankDestruction : public GameComponent<TankDestruction, ComponentNames::TankDestruction>
{
public:
    enum : int32_t
    {
        NotStarted = 0,
        Running = 1,
        Finished = 3,
    };

    // Starts the sequence; only the first call does anything.
    void Begin();
    // Runs the sequence while it is Running.
    void Update(float dt) override;

    // "SmallExplosion", "LargeExplosion", "ObjRadius", "IsPlayer", "AnimDuration",
    // "ExplInterval", "CompleteEventId" after "Active".
    static void BuildFields();

    uint32_t GetSmallExplosion() const { return SmallExplosion; }
    void SetSmallExplosion(uint32_t hash) { SmallExplosion = hash; }
    uint32_t GetLargeExplosion() const { return LargeExplosion; }
    void SetLargeExplosion(uint32_t hash) { LargeExplosion = hash; }
    float GetObjRadius() const { return ObjRadius; }
    void SetObjRadius(float radius) { ObjRadius = radius; }
    bool GetIsPlayer() const { return IsPlayer; }
    void SetIsPlayer(bool isPlayer) { IsPlayer = isPlayer; }
    float GetAnimDuration() const { return AnimDuration; }
    void SetAnimDuration(float seconds) { AnimDuration = seconds; }
    float GetExplInterval() const { return ExplInterval; }
    void SetExplInterval(float seconds) { ExplInterval = seconds; }
    const std::string& GetCompleteEventId() const { return CompleteEventId; }
    void SetCompleteEventId(const std::string& name) { CompleteEventId = name; }

    uint32_t SmallExplosion = 0;
    uint32_t LargeExplosion = 0;
    float ObjRadius = 10.0f;
    bool IsPlayer = true;
    float AnimDuration = 2.5f;
    float ExplInterval = 0.25f;
    std::string CompleteEventId;

    CompHandle<CustomComponent> Shake; // the CameraShake of "PlayerTankCam"
    float ExplosionTimer = 0.25f;
    float Elapsed = 0.0f;
    float HeightLift = 5.0f;
    int32_t DestructionState = NotStarted;

private:
    void ShakeCamera();
    Vec3 OwnerPosition() const;
};
