#pragma once
// Keeps the object facing another, named in "TargetName" and looked up once at start; a
// target that is gone stops the turning.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include <string>

namespace ComponentNames
{
inline constexpr char LookAtObj[] = "LookAtObj";
}

class LookAtObj : public GameComponent<LookAtObj, ComponentNames::LookAtObj>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "UpVector", "TargetName" after "Active".
    static void BuildFields();
    Vec3 GetUpVector() const { return UpVector; }
    void SetUpVector(const Vec3& v) { UpVector = v; }
    const std::string& GetTargetName() const { return TargetName; }
    void SetTargetName(const std::string& name) { TargetName = name; }

    Vec3 UpVector{0.0f, 1.0f, 0.0f};
    std::string TargetName;
    CompHandle<Transform> TargetTransform;
    CompHandle<Transform> Own;
};
