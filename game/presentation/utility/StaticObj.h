#pragma once
// A tag: it only marks its object.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char StaticObj[] = "StaticObj";
}

class StaticObj : public GameComponent<StaticObj, ComponentNames::StaticObj>
{
public:
};
