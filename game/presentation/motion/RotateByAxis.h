#pragma once
// A constant spin about the object's own axes, "RotateAmt" degrees a second.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char RotateByAxis[] = "RotateByAxis";
}

class RotateByAxis : public GameComponent<RotateByAxis, ComponentNames::RotateByAxis>
{
public:
    void Update(float dt) override;

    // "RotateAmt" after "Active".
    static void BuildFields();
    Vec3 GetRotateAmt() const { return RotateAmt; }
    void SetRotateAmt(const Vec3& v) { RotateAmt = v; }

    Vec3 RotateAmt; // degrees per second about x, y, z
};
