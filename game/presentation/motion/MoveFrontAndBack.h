#pragma once
// Patrols along its own z axis at "Speed", turning back whenever its local z is "Distance"
// or more from its parent's origin.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char MoveFrontAndBack[] = "MoveFrontAndBack";
}

class MoveFrontAndBack : public GameComponent<MoveFrontAndBack, ComponentNames::MoveFrontAndBack>
{
public:
    void Update(float dt) override;

    // "Distance", "Speed" after "Active".
    static void BuildFields();
    float GetDistance() const { return Distance; }
    void SetDistance(float v) { Distance = v; }
    float GetSpeed() const { return Speed; }
    void SetSpeed(float v) { Speed = v; }

    float Distance = 0.0f;
    float Speed = 0.0f;
    bool Forward = true;
};
