#pragma once
// A test-only ground enemy built from the shared enemy pieces in the order the enemy behaviours
// use them: it finds its parts, aims at the tank, raises Created, and each frame checks for death, runs the flash,
// stands still with no target while stunned, speeds up toward "Maximum Speed", flashes on player projectiles and
// pushes out of solids. Its death leaves the explosions and, with "Drops Item", the rule's drop;
// the common explosions and the drops are looked up with the test's prefix (its prefab folder).

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"
#include "game/enemies/EnemyAnatomy.h"
#include "game/rules/EnemyDeath.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char AnatomyTestEnemy[] = "AnatomyTestEnemy";
}

class AnatomyTestEnemy : public GameComponent<AnatomyTestEnemy, ComponentNames::AnatomyTestEnemy>
{
public:
    void Init() override;
    void Update(float dt) override;
    void OnCollisionEnter(Collision3D* other) override;
    void OnCollisionStay(Collision3D* other) override;

    // "Maximum Speed", "Acceleration", "CollisionPush", "Drops Item", "DeathExplosion".
    static void BuildFields();

    float GetMaximumSpeed() const { return MaximumSpeed; }
    void SetMaximumSpeed(float v) { MaximumSpeed = v; }
    float GetAcceleration() const { return Acceleration; }
    void SetAcceleration(float v) { Acceleration = v; }
    float GetCollisionPush() const { return CollisionPush; }
    void SetCollisionPush(float v) { CollisionPush = v; }
    bool GetDropsItem() const { return DropsItem; }
    void SetDropsItem(bool v) { DropsItem = v; }
    uint32_t GetDeathExplosion() const { return DeathExplosion; }
    void SetDeathExplosion(uint32_t v) { DeathExplosion = v; }

    // Put before the common explosion and drop names ("<folder>\"); empty for the real ones.
    static inline std::string PrefabPrefix;

    float MaximumSpeed = 5.0f;
    float Acceleration = 0.0f;
    float CollisionPush = 1.0f;
    bool DropsItem = true;
    uint32_t DeathExplosion = 0;

    EnemyAnatomy Parts;
    Vec3 Desired;
    bool Inert = false;
    bool Dead = false;
    int StunnedFrames = 0;

private:
    void Die();
};
