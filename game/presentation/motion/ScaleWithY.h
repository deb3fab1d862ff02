#pragma once
// A test helper: while Y is held the object grows evenly by one scale unit a second (from its
// x scale).

#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char ScaleWithY[] = "ScaleWithY";
}

class ScaleWithY : public GameComponent<ScaleWithY, ComponentNames::ScaleWithY>
{
public:
    static constexpr int KeyY = 21;

    void Update(float dt) override;
};
