#pragma once
// Turns its object "RotateAmt" degrees a second about its own x, y and z axes.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"

namespace ComponentNames
{
inline constexpr char RotateTest[] = "RotateTest";
}

class RotateTest : public GameComponent<RotateTest, ComponentNames::RotateTest>
{
public:
    void Update(float dt) override;

    // "RotateAmt" after "Active".
    static void BuildFields();

    Vec3 GetRotateAmt() const { return RotateAmt; }
    void SetRotateAmt(Vec3 v) { RotateAmt = v; }

    Vec3 RotateAmt;
};
