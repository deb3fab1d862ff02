#pragma once
// Gives the object a random start orientation about the chosen axes (one draw per chosen axis,
// x, y, z in that order); the others are set to 0.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char RandomRotateOnAwake[] = "RandomRotateOnAwake";
}

class RandomRotateOnAwake : public GameComponent<RandomRotateOnAwake, ComponentNames::RandomRotateOnAwake>
{
public:
    void Init() override;

    // "XRotate", "YRotate", "ZRotate" after "Active".
    static void BuildFields();
    bool GetXRotate() const { return XRotate; }
    void SetXRotate(bool on) { XRotate = on; }
    bool GetYRotate() const { return YRotate; }
    void SetYRotate(bool on) { YRotate = on; }
    bool GetZRotate() const { return ZRotate; }
    void SetZRotate(bool on) { ZRotate = on; }

    bool XRotate = false;
    bool YRotate = false;
    bool ZRotate = false;
};
