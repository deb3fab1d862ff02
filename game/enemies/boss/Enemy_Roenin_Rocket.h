#pragma once
// A boss rocket prefab's root. At start it puts its ground indicator "TargetIndicator" (rings
// "Atk_Ring" and "Atk_RingS", hidden) at a random point of the "LandRange" rectangle around
// itself; after a second it arms its "Rocket" child (collider on), steers it at the indicator
// through the rocket's LockOntoTarget and shows the rings, the inner one shrinking. Once the
// rocket object is gone the whole prefab removes itself.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"

namespace ComponentNames
{
inline constexpr char Enemy_Roenin_Rocket[] = "Enemy_Roenin_Rocket";
}

class Renderer;

class Enemy_Roenin_Rocket : public GameComponent<Enemy_Roenin_Rocket, ComponentNames::Enemy_Roenin_Rocket>
{
public:
    static constexpr float LaunchDelay = 1.0f;

    void Init() override;
    void Update(float dt) override;

    // "Rocket" placed at the world point with the rotation as its own; nothing without it.
    void LaunchFrom(const Quaternion& rotation, const Vec3& worldPoint);
    // Two draws: the indicator at (x + (a / 32767 - 0.5) LandRange.x, y, z + (b / 32767 - 0.5)
    // LandRange.y) around the root's world position.
    void PlaceTargetIndicator();

    // "LandRange", "IndicatorShrinkTime" after "Active".
    static void BuildFields();

    Vec2 GetLandRange() const { return LandRange; }
    void SetLandRange(Vec2 range) { LandRange = range; }
    float GetIndicatorShrinkTime() const { return IndicatorShrinkTime; }
    void SetIndicatorShrinkTime(float seconds) { IndicatorShrinkTime = seconds; }

    Vec2 LandRange{90.0f, 90.0f};
    float IndicatorShrinkTime = 1.0f;

    CompHandle<Transform> Indicator;
    GameObjectHandle IndicatorObject;
    CompHandle<Renderer> OuterRing;
    CompHandle<Transform> InnerRing;
    CompHandle<Renderer> InnerRingRenderer;
    GameObjectHandle RocketObject;
    CompHandle<CustomComponent> RocketLock;
    float Timer = 0.0f;
    bool Launched = false;
};
