#pragma once
// The laser arena's entrance volume. At its start it links its own Event component (made when
// the object has none) to the LaserEvent of "LaserEvent_MkII"; when the player tank (layer 3)
// touches it, it reports PlayerEntered there and removes its own object, so the arena starts
// once. Other contacts do nothing. Without that LaserEvent the report reaches nobody, and the
// volume still goes on the tank's entry.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char LaserArenaTrigger[] = "LaserArenaTrigger";
}

class LaserArenaTrigger : public GameComponent<LaserArenaTrigger, ComponentNames::LaserArenaTrigger>
{
public:
    static constexpr int32_t PlayerLayer = 3;

    void Init() override;
    void OnCollisionEnter(Collision3D* other) override;
};
