#pragma once
// Keeps a defence shield where the tank is: every update its object's parent (the shield
// prefab's root, a root object) is moved to the world position of the object named "Hull".
// Rotation and scale are left alone. Without a parent or a "Hull" it does nothing.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char ShieldTransformUpdate[] = "ShieldTransformUpdate";
}

class ShieldTransformUpdate : public GameComponent<ShieldTransformUpdate, ComponentNames::ShieldTransformUpdate>
{
public:
    void Init() override;
    void Update(float dt) override;

    CompHandle<Transform> Hull;
    CompHandle<Transform> Root; // the parent of the own object
};
