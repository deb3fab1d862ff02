#pragma once
// Pulls back children that drifted further than "TravelDistance" from their parent's origin:
// one at distance d comes to sqrt(d^2 - T^2) in the same direction.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <vector>

namespace ComponentNames
{
inline constexpr char ObjectScrollRepeat[] = "ObjectScrollRepeat";
}

class ObjectScrollRepeat : public GameComponent<ObjectScrollRepeat, ComponentNames::ObjectScrollRepeat>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "TravelDistance" after "Active".
    static void BuildFields();
    float GetTravelDistance() const { return TravelDistance; }
    void SetTravelDistance(float v) { TravelDistance = v; }

    float TravelDistance = 30.0f;
    std::vector<CompHandle<Transform>> Children;
    float TravelSquared = 0.0f; // taken at start
};
