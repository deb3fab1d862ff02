#pragma once
// Starts the object "Displacement" away (along its own axes) and flies it home at
// "FlySpeed"; on arrival every component of the object is switched on and the fly-in removes
// itself.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char FlyIn[] = "FlyIn";
}

class FlyIn : public GameComponent<FlyIn, ComponentNames::FlyIn>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "FlySpeed", "Displacement" after "Active".
    static void BuildFields();
    float GetFlySpeed() const { return FlySpeed; }
    void SetFlySpeed(float v) { FlySpeed = v; }
    Vec3 GetDisplacement() const { return Displacement; }
    void SetDisplacement(const Vec3& v) { Displacement = v; }

    float FlySpeed = 3.0f; // units per second; a speed of 0 or below counts by its size
    Vec3 Displacement;
    CompHandle<Transform> Own;
    Vec3 Home;
    Vec3 Step;
    float Remaining = 0.0f;
};
