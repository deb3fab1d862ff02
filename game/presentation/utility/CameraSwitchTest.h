#pragma once
// A test aid: key 1 makes the camera of the object "Camera1" the active one, key 2 that of
// "Camera2". When both go down in one frame only key 1 counts.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char CameraSwitchTest[] = "CameraSwitchTest";
}

class CameraSwitchTest : public GameComponent<CameraSwitchTest, ComponentNames::CameraSwitchTest>
{
public:
    // A missing object, or one without a camera, changes nothing.
    void Update(float dt) override;

};
