#pragma once
// A fly camera for looking around scenes: W, S, A, D, Q and E move the own object along its own
// axes at 30 units per second, the mouse turns it (pitch held within straight up and down), R
// holds it level while down, and a left click places the prefab "SpawnObj" "SpawnDist" ahead.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char FirstPersonFreeFly[] = "FirstPersonFreeFly";
}

class FirstPersonFreeFly : public GameComponent<FirstPersonFreeFly, ComponentNames::FirstPersonFreeFly>
{
public:
    void Update(float dt) override;

    // "TranslationVector", "RotationFactor", "SpawnObj", "SpawnDist" after "Active".
    static void BuildFields();

    Vec3 GetTranslationVector() const { return TranslationVector; }
    void SetTranslationVector(const Vec3& v) { TranslationVector = v; }
    float GetRotationFactor() const { return RotationFactor; }
    void SetRotationFactor(float v) { RotationFactor = v; }
    uint32_t GetSpawnObj() const { return SpawnObj; }
    void SetSpawnObj(uint32_t hash) { SpawnObj = hash; }
    float GetSpawnDist() const { return SpawnDist; }
    void SetSpawnDist(float v) { SpawnDist = v; }

    Vec3 TranslationVector; // the move of the current frame, cleared every update
    float RotationFactor = 0.01f; // radians per mouse count
    uint32_t SpawnObj = 0;        // HashName of a prefab name, 0 for none
    float SpawnDist = 0.0f;

    float Yaw = 0.0f;
    float Pitch = 0.0f;

private:
    void Spawn() const;
};
