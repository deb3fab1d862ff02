#pragma once
// A prop that falls when knocked (a tree, a pillar): at its start it is hung under a pivot
// object (the prefab "EmptyObj") standing where it stood; a hit by a collider of layer 1 to 4
// (except the player's defence shield, "Shield") switches its collider off, plays
// "trees_fall.ogg" and makes the pivot sink at DescendSpd and lean away from the hitter, faster
// the farther off-centre the hit. At DescendLimit depth the prop goes; the pivot stays.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>

class Audio;
class Transform;

namespace ComponentNames
{
inline constexpr char Collapsible[] = "Collapsible";
}

class Collapsible : public GameComponent<Collapsible, ComponentNames::Collapsible>
{
public:
    static constexpr const char* FallSound = "trees_fall.ogg";

    void Init() override;
    void Update(float dt) override;
    void OnCollisionEnter(Collision3D* other) override;

    float GetDescendSpd() const { return DescendSpd; }
    void SetDescendSpd(float v) { DescendSpd = v; }
    float GetRotateSpd() const { return RotateSpd; }
    void SetRotateSpd(float v) { RotateSpd = v; }
    float GetYOffset() const { return YOffset; }
    void SetYOffset(float v) { YOffset = v; }
    uint32_t GetEmptyObj() const { return EmptyObj; }
    void SetEmptyObj(uint32_t hash) { EmptyObj = hash; }
    float GetDescendLimit() const { return DescendLimit; }
    void SetDescendLimit(float v) { DescendLimit = v; }

    // "DescendSpd", "RotateSpd", "YOffset", "EmptyObj", "DescendLimit" after "Active".
    static void BuildFields();

    float DescendSpd = 2.0f;
    float RotateSpd = 2.0f;
    float YOffset = 2.0f; // read by nothing
    uint32_t EmptyObj = 0;
    float DescendLimit = 5.0f;

    CompHandle<Transform> Pivot;
    CompHandle<Audio> Sound;
    bool Collapsing = false;
    float Sunk = 0.0f;
    Vec3 TiltDirection;
    float TiltStep = 0.0f;
};
