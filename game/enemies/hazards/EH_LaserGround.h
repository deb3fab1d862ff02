#pragma once
// A ground laser: spawns "LaserPrefab" at its own place and, after "Delay" seconds, sweeps it
// along its own forward axis at "Speed", sending it back to the start each time it has gone as
// far as the object's first child lies from the object (the sweep length). The laser prefab
// carries its own collider and renderers.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char EH_LaserGround[] = "EH_LaserGround";
}

class EH_LaserGround : public GameComponent<EH_LaserGround, ComponentNames::EH_LaserGround>
{
public:
    // The laser made and placed at the start with the object's orientation, turned -90 degrees
    // about its x so that its own -y runs along the object's forward axis.
    void Init() override;
    // After the delay: the laser moves along its own -y; past the sweep length (by the world
    // positions of the last transform update) it goes back to the start.
    void Update(float dt) override;

    // "LaserPrefab", "Speed", "Delay" after "Active".
    static void BuildFields();

    uint32_t GetLaserPrefab() const { return LaserPrefab; }
    void SetLaserPrefab(uint32_t hash) { LaserPrefab = hash; }
    float GetSpeed() const { return Speed; }
    void SetSpeed(float v) { Speed = v; }
    float GetDelay() const { return Delay; }
    void SetDelay(float v) { Delay = v; }

    uint32_t LaserPrefab = 0; // HashName of the prefab; 0 for none
    float Speed = 5.0f;       // units per second
    float Delay = 0.0f;       // seconds before the first sweep

    float Timer = 0.0f;
    CompHandle<Transform> Own;
    CompHandle<Transform> Laser;
    float SweepLengthSquared = 0.0f;

private:
    void PutLaserAtStart() const;
};
