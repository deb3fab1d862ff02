#pragma once
// A tag that marks an object in scene files; nothing looks it up and it does nothing.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char HeaterField[] = "HeaterField";
}

class HeaterField : public GameComponent<HeaterField, ComponentNames::HeaterField>
{
};
