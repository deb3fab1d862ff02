#pragma once
// A snowball: flies straight along its own z at "ProjVelocity" for "LifeTime" seconds (then it
// stops and its Renderer is removed, the collider staying), and bursts into "ExplosionRound5"
// on touching the ground, walls, the tank or an enemy's body (layers 0, 7, 3 and 12). A hit on
// the tank while it moves forward takes "SlowVal" off its "MaxSpeed" (down to no less than
// 10).
//
// The slow is given back "SlowActiveTime" seconds after the hit: a snowball that slowed the
// tank stays on, hidden and without its collider, until it has returned the speed, and only
// then goes. Going in the frame of the hit would leave the tank slowed for good.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char ProjSnowball[] = "ProjSnowball";
}

class ProjSnowball : public GameComponent<ProjSnowball, ComponentNames::ProjSnowball>
{
public:
    static constexpr float SlowFloor = 10.0f; // a tank this slow or slower is not slowed further

    // The TankController of "TankPlayer", when it has one.
    void Init() override;
    // Flight, or after a slowing hit the wait until the slow is given back.
    void Update(float dt) override;
    // Layer 3: the slow (when the tank moves forward and is faster than 10), then the burst.
    // Layers 0, 7 and 12: the burst. Others: nothing.
    void OnCollisionEnter(Collision3D* other) override;

    // "ProjVelocity", "SlowVal", "LifeTime", "SlowActiveTime" after "Active".
    static void BuildFields();

    float GetProjVelocity() const { return ProjVelocity; }
    void SetProjVelocity(float v) { ProjVelocity = v; }
    float GetSlowVal() const { return SlowVal; }
    void SetSlowVal(float v) { SlowVal = v; }
    float GetLifeTime() const { return LifeTime; }
    void SetLifeTime(float v) { LifeTime = v; }
    float GetSlowActiveTime() const { return SlowActiveTime; }
    void SetSlowActiveTime(float v) { SlowActiveTime = v; }

    float ProjVelocity = 80.0f;  // units per second along its own z
    float SlowVal = 0.25f;       // taken from the tank's "MaxSpeed" on a hit
    float LifeTime = 5.0f;       // seconds of flight
    float SlowActiveTime = 1.5f; // seconds until the slow is given back

    float FlightTimer = 0.0f;
    CompHandle<CustomComponent> Tank;
    bool Slowed = false;
    float SlowTimer = 0.0f;
    bool Burst = false;

private:
    // The explosion at the snowball's place; then the object goes, or, after a slow, hides and
    // waits to give it back.
    void BurstNow();
    void RemoveRenderer() const;
};
