#pragma once
// Removes its object once the object has no children left (a wave holder that goes when its
// last enemy is gone). A child waiting for destruction still counts until the end of its frame.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char WaitChildren[] = "WaitChildren";
}

class WaitChildren : public GameComponent<WaitChildren, ComponentNames::WaitChildren>
{
public:
    void Update(float dt) override;
};
