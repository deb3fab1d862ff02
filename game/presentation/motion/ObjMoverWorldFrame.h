#pragma once
// A constant drift in world space at "Direction" units a second, whatever its parent's
// rotation and scale.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char ObjMoverWorldFrame[] = "ObjMoverWorldFrame";
}

class ObjMoverWorldFrame : public GameComponent<ObjMoverWorldFrame, ComponentNames::ObjMoverWorldFrame>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "Direction" after "Active".
    static void BuildFields();
    Vec3 GetDirection() const { return Direction; }
    void SetDirection(const Vec3& v) { Direction = v; }

    Vec3 Direction;
    CompHandle<Transform> Own;
};
