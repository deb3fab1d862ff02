#pragma once
// The target of a level-2 floor plate. The plate raises it (from its rest height up to about
// rest + "Opening Distance", at "Opening Speed") while the tank stands on the plate and drops it
// to rest - "Opening Distance" when the tank leaves. A player projectile (layer 4) that hits the
// raised target is destroyed, the gate named "Opening Gate Name" is opened, the prefab
// "SubsequentEnemy PFB" (the next wave) is spawned and the target switches itself off for good.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>
#include <string>

class Transform;

namespace ComponentNames
{
inline constexpr char SwitchOpenerLvl2[] = "SwitchOpenerLvl2";
}

class SwitchOpenerLvl2 : public GameComponent<SwitchOpenerLvl2, ComponentNames::SwitchOpenerLvl2>
{
public:
    static constexpr int32_t ProjectileLayer = 4;

    // Keeps the own Transform and takes the rest position from its world matrix.
    void Init() override;
    // While moving: rises (or, raised, sinks) by Opening Speed x dt until past its end.
    void Update(float dt) override;
    void OnCollisionEnter(Collision3D* other) override;

    // Back at the rest height, starting to rise.
    void Raise();
    // Down at rest - Opening Distance, not raised.
    void Drop();

    float GetOpeningDistance() const { return OpeningDistance; }
    void SetOpeningDistance(float d) { OpeningDistance = d; }
    float GetOpeningSpeed() const { return OpeningSpeed; }
    void SetOpeningSpeed(float s) { OpeningSpeed = s; }
    uint32_t GetSubsequentEnemy() const { return SubsequentEnemy; }
    void SetSubsequentEnemy(uint32_t hash) { SubsequentEnemy = hash; }
    const std::string& GetOpeningGateName() const { return OpeningGateName; }
    void SetOpeningGateName(const std::string& name) { OpeningGateName = name; }

    // "Opening Distance", "Opening Speed", "SubsequentEnemy PFB", "Opening Gate Name" after "Active".
    static void BuildFields();

    float OpeningDistance = 1.0f;
    float OpeningSpeed = 2.0f;
    uint32_t SubsequentEnemy = 0;
    std::string OpeningGateName;

    CompHandle<Transform> Own;
    Vec3 Rest;
    float Height = 0.0f;
    bool Raised = false;
    bool Moving = false;

private:
    void PlaceAtHeight(float height);
};
