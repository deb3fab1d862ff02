#pragma once
// Moves the object by "Displacement" (in its parent's space) at "MoveSpeed" once it starts;
// on arrival every component of the object is switched on and the move removes itself.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char WakeMove[] = "WakeMove";
}

class WakeMove : public GameComponent<WakeMove, ComponentNames::WakeMove>
{
public:
    static constexpr float MinSpeed = 1.1920929e-7f;

    void Init() override;
    void Update(float dt) override;

    // "MoveSpeed", "Displacement" after "Active".
    static void BuildFields();
    float GetMoveSpeed() const { return MoveSpeed; }
    // Stored as its size, at least MinSpeed.
    void SetMoveSpeed(float v);
    Vec3 GetDisplacement() const { return Displacement; }
    // The remaining distance, the direction and (once started) the target follow the new move.
    void SetDisplacement(const Vec3& v);

    float MoveSpeed = 5.0f;
    Vec3 Displacement;
    CompHandle<Transform> Own;
    float Remaining = 0.0f;
    Vec3 Direction;
    Vec3 Target;
};
